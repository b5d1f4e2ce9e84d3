#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QComboBox>
#include <QPointer>

#include "platform/Volumes.h"

namespace vellaro {

class DirectoryList;

// The volume part of the file browser: this machine's mounted volumes by
// their mount points, "/" first. Choosing one shows, in the linked directory
// list, the directory last shown on that volume (the volume's top directory
// the first time), as a drive keeps its own current directory. The box
// follows the directory list to the volume holding the directory it shows.
class DriveBox : public QComboBox {
    Q_OBJECT
public:
    // Where the volumes come from: mount points, "/" first.
    using VolumeSource = std::function<std::vector<std::string>()>;

    explicit DriveBox(QWidget* parent = nullptr, VolumeSource volumes = MountedVolumes);

    // The mount point of the volume shown, or empty when there is none.
    std::string volume() const;

    // Links a directory list: choosing a volume shows its directory there,
    // and the box follows the directory list from now on. A second call
    // replaces the first link; nullptr removes it.
    void setDirectoryList(DirectoryList* directories);

    // Reads the volumes again, keeping the one shown when it is still there.
    void refreshVolumes();

    // Reads the volumes again first, so that one mounted since appears.
    void showPopup() override;

public slots:
    // Shows the volume holding directory (the longest mount point that
    // contains it) and remembers directory as that volume's own.
    void followDirectory(const std::string& directory);

private:
    void choose(int index);
    std::string volumeAt(int index) const;

    VolumeSource source_;
    QPointer<DirectoryList> directories_;
    QMetaObject::Connection directoryLink_;
    std::map<std::string, std::string> lastDirectory_; // mount point -> directory
};

} // namespace vellaro
