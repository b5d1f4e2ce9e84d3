/*
 * Keeps a combo box of mount points and a linked directory list in step, in both directions. A
 * user's choice goes through choose() to the directory list, whose directoryChanged signal comes
 * back to followDirectory(), which selects the volume and records the directory for it. Each
 * entry's data holds the mount point's bytes, and lookups use those, not the decoded text shown.
 */
#include "widgets/browser/DriveBox.h"

#include <QFile>

#include "platform/DirectoryEntries.h"
#include "widgets/browser/DirectoryList.h"

namespace vellaro {

namespace {

// "/mnt/a" contains "/mnt/a" and "/mnt/a/x" but not "/mnt/ab", hence the check for a slash after
// the prefix. "/" ends in that slash itself, so it is handled apart.
bool contains(const std::string& mountPoint, const std::string& directory) {
    if (mountPoint == "/")
        return directory.starts_with('/');
    return directory.starts_with(mountPoint) &&
           (directory.size() == mountPoint.size() || directory[mountPoint.size()] == '/');
}

} // namespace

DriveBox::DriveBox(QWidget* parent, VolumeSource volumes)
    : QComboBox(parent), source_(std::move(volumes)) {
    setEditable(false);
    refreshVolumes();
    // activated, not currentIndexChanged: only the user's choice moves the
    // directory list; following it must not.
    connect(this, &QComboBox::activated, this, &DriveBox::choose);
}

std::string DriveBox::volume() const {
    return volumeAt(currentIndex());
}

void DriveBox::setDirectoryList(DirectoryList* directories) {
    disconnect(directoryLink_);
    directories_ = directories;
    if (!directories)
        return;
    directoryLink_ =
        connect(directories, &DirectoryList::directoryChanged, this, &DriveBox::followDirectory);
    followDirectory(directories->directory());
}

void DriveBox::refreshVolumes() {
    // Read before clear(), which drops the entry it comes from.
    const std::string shown = volume();
    clear();
    for (const std::string& mountPoint : source_()) {
        const QByteArray bytes = QByteArray::fromStdString(mountPoint);
        addItem(QFile::decodeName(bytes), bytes);
    }
    const int index = findData(QByteArray::fromStdString(shown));
    // A volume that has gone gives way to the first entry.
    setCurrentIndex(index >= 0 ? index : 0);
}

void DriveBox::followDirectory(const std::string& directory) {
    int best = -1;
    std::size_t bestLength = 0;
    for (int i = 0; i < count(); ++i) {
        const std::string mountPoint = volumeAt(i);
        // For "/home/docs", "/" matches with length 1, then "/home" replaces it with length 5,
        // whatever their order.
        if (contains(mountPoint, directory) && (best < 0 || mountPoint.size() > bestLength)) {
            best = i;
            bestLength = mountPoint.size();
        }
    }
    if (best < 0)
        return;
    setCurrentIndex(best);
    lastDirectory_[volumeAt(best)] = directory;
}

void DriveBox::showPopup() {
    refreshVolumes();
    QComboBox::showPopup();
}

void DriveBox::choose(int index) {
    if (!directories_)
        return;
    const std::string mountPoint = volumeAt(index);
    const auto last = lastDirectory_.find(mountPoint);
    // A remembered directory that has gone since is no error: start at the top.
    const bool useLast = last != lastDirectory_.end() && IsDirectory(last->second);
    // Success needs nothing more here, as the signal has already updated the box. A failure sends
    // no signal, yet the box already shows the new choice.
    if (!directories_->openDirectory(useLast ? last->second : mountPoint))
        followDirectory(directories_->directory()); // back to the volume still shown
}

std::string DriveBox::volumeAt(int index) const {
    return index < 0 ? std::string() : itemData(index).toByteArray().toStdString();
}

} // namespace vellaro
