#include "widgets/browser/DirectoryList.h"

#include <QFile>
#include <QKeyEvent>

#include "platform/DirectoryEntries.h"
#include "widgets/DefaultErrorHandler.h"
#include "widgets/browser/BrowserItemDelegate.h"
#include "widgets/browser/FileList.h"
#include "widgets/browser/FolderIcon.h"

namespace vellaro {

namespace {

constexpr int RowHeight = 16;
constexpr int PathRole = Qt::UserRole;

QListWidgetItem* addEntry(QListWidget* list, const QIcon& icon, const std::string& name,
                          const std::string& path, int level) {
    // Complete before it joins the list: data set on a listed item tells the
    // view, whose work then grows with the entries already listed.
    auto* item = new QListWidgetItem(icon, QFile::decodeName(QByteArray::fromStdString(name)));
    item->setData(PathRole, QByteArray::fromStdString(path));
    item->setData(BrowserItemDelegate::IndentRole, level);
    list->addItem(item);
    return item;
}

} // namespace

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
    SetUpBrowserList(*this, RowHeight);
    connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryList::openItem);
    try {
        directory_ = CurrentDirectory();
        fill();
    } catch (const std::exception&) {
        // No current directory (it was removed): the list starts empty.
    }
}

void DirectoryList::showDirectory(const std::string& directory) {
    ChangeDirectory(directory);
    directory_ = CurrentDirectory();
    fill();
    emit directoryChanged(directory_);
}

bool DirectoryList::openDirectory(const std::string& directory) {
    try {
        showDirectory(directory);
        return true;
    } catch (const std::exception& error) {
        HandleException(error);
        return false;
    }
}

void DirectoryList::setFileList(FileList* files) {
    // Disconnecting an empty or already broken connection does nothing, so the first call needs no
    // check.
    disconnect(fileListLink_);
    if (!files)
        return;
    fileListLink_ = connect(this, &DirectoryList::directoryChanged, files, &FileList::setDirectory);
    // Skipping an equal directory spares the file list a second read and keeps its selection.
    if (files->directory() != directory_)
        files->setDirectory(directory_);
}

void DirectoryList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (currentItem())
            openItem(currentItem());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryList::openItem(const QListWidgetItem* item) {
    // Copied first: showing the directory deletes the item.
    const std::string path = item->data(PathRole).toByteArray().toStdString();
    openDirectory(path);
}

const QIcon& DirectoryList::folderIcon(QIcon& icon, bool open) {
    // Drawn once, and only when an entry shows it.
    if (icon.isNull())
        icon = FolderIcon(open);
    return icon;
}

void DirectoryList::fill() {
    clear();

    // "/" and each level below it down to the directory shown.
    const QIcon& openIcon = folderIcon(openIcon_, true);
    int level = 0;
    QListWidgetItem* shown = addEntry(this, openIcon, "/", "/", level);
    for (std::size_t start = 1; start < directory_.size();) {
        std::size_t end = directory_.find('/', start);
        if (end == std::string::npos)
            end = directory_.size();
        shown = addEntry(this, openIcon, directory_.substr(start, end - start),
                         directory_.substr(0, end), ++level);
        start = end + 1;
    }
    for (const std::string& name : ListSubdirectories(directory_))
        addEntry(this, folderIcon(closedIcon_, false), name, JoinPath(directory_, name), level + 1);
    setCurrentItem(shown);
}

} // namespace vellaro
