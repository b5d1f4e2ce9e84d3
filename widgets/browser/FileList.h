#pragma once

#include <string>
#include <vector>

#include <QListWidget>

namespace vellaro {

class FileNameEdit;

// The file part of the file browser: the files of one directory that match
// the mask "*.*" as Windows reads it (every name, with or without a dot),
// sorted, leaving out directories, hidden files (names starting with ".") and
// anything that is not a regular file (devices, pipes, sockets), so that
// picking an entry can never block. A link to a regular file is listed.
class FileList : public QListWidget {
    Q_OBJECT
public:
    // What the name field shows while no file is selected.
    static constexpr const char* Mask = "*.*";

    // Starts listing the process's current directory.
    explicit FileList(QWidget* parent = nullptr);

    // The directory listed, as it was given to setDirectory.
    const std::string& directory() const { return directory_; }

    // The selected file's name, or empty when none is selected.
    std::string selectedName() const;

    // The selected file's full path (the directory, "/" unless the directory
    // already ends in one, and the name), or empty when none is selected.
    std::string selectedPath() const;

    // Links a name field: from now on it shows the selected file's name (and
    // keeps its bytes), or the mask while none is selected. It is set at
    // once. A second call replaces the first link; nullptr removes it.
    void setNameEdit(FileNameEdit* edit);

public slots:
    // Lists directory; afterwards nothing is selected. An unreadable
    // directory lists nothing.
    void setDirectory(const std::string& directory);

    // Lists the same directory again, as setDirectory does.
    void refresh();

signals:
    // The selected entry became a different one than last reported (by a
    // click, the keyboard or a drag), or the list was refilled, after which
    // nothing is selected. Not emitted for a click on the entry already
    // selected. nameChanged comes first, so a linked name field is current.
    // Emitted from inside Qt's mouse and key handling: a slot must not let
    // an exception out (the window runs it under its error guard).
    void changed();

    // The name a linked name field shows, in the file system's bytes: the
    // selected name or the mask.
    void nameChanged(const std::string& name);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void noteSelection();
    std::string nameFieldText() const;

    std::string directory_;
    // The listed names in the file system's bytes, by row: the entries show
    // them decoded, which may not give the bytes back.
    std::vector<std::string> names_;
    int reportedRow_ = -1;
    bool filling_ = false;
    QMetaObject::Connection nameLink_;
};

} // namespace vellaro
