#pragma once

#include <string>

#include <QLineEdit>

namespace vellaro {

// A field for the name of a file or directory: free text, shown in the
// locale's encoding. A name the program puts there (the file list's pick, a
// setting) also keeps its bytes, for as long as the field's text is that
// name's text, so that a name that is not valid in the locale's encoding (and
// shows with replacement characters) still names the very file it came from.
class FileNameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FileNameEdit(QWidget* parent = nullptr);

    // Shows name, a file name in the file system's bytes, and keeps them.
    void setFileName(const std::string& name);

    // The name in the file system's bytes: those kept while the text is still
    // the one setFileName showed, otherwise the text encoded.
    std::string fileName() const;

private:
    std::string bytes_;
    QString shown_;
};

} // namespace vellaro
