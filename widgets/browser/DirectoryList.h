#pragma once

#include <string>

#include <QIcon>
#include <QListWidget>

namespace vellaro {

class FileList;

// The directory part of the file browser: the path from "/" down to the
// directory shown, one entry a level, then that directory's subdirectories
// (hidden ones, starting with ".", left out), sorted. Opening an entry (double
// click, Enter or Return) shows that directory and makes it the process's
// current directory. The directory shown is where Save As writes.
class DirectoryList : public QListWidget {
    Q_OBJECT
public:
    // Starts showing the process's current directory.
    explicit DirectoryList(QWidget* parent = nullptr);

    // The directory shown, as the system reports it once it is current: no
    // trailing "/" except for "/", links resolved.
    const std::string& directory() const { return directory_; }

    // Makes directory (absolute, or relative to the current directory) the
    // process's current directory and shows it; emits directoryChanged. Raises
    // IoError with the system's text ("Permission denied") when it cannot be
    // entered; the list and the current directory then stay as they were. A
    // directory that can be entered but not read shows no subdirectories.
    void showDirectory(const std::string& directory);

    // showDirectory for event handlers: a failure is shown by the default
    // error handler, as every run-time error is, instead of raised. True when
    // the directory is shown.
    bool openDirectory(const std::string& directory);

    // Links a file list: it lists the directory shown, now (unless it lists
    // that directory already) and after every change. A second call replaces
    // the first link; nullptr removes it.
    void setFileList(FileList* files);

signals:
    // A directory was shown, also when it was the one already shown.
    void directoryChanged(const std::string& directory);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openItem(const QListWidgetItem* item);
    void fill();
    const QIcon& folderIcon(QIcon& icon, bool open);

    std::string directory_;
    QIcon openIcon_;
    QIcon closedIcon_;
    QMetaObject::Connection fileListLink_;
};

} // namespace vellaro
