#include "platform/Volumes.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>

#include "platform/DescriptorIo.h"
#include "platform/IoError.h"

namespace vellaro {

namespace {

// File systems that hold no user files, or only a read-only image of them.
constexpr std::string_view PseudoTypes[] = {
    "autofs",          "binfmt_misc",   "bpf",       "cgroup",   "cgroup2",     "configfs",
    "debugfs",         "devpts",        "devtmpfs",  "efivarfs", "fuse.portal", "fusectl",
    "fuse.gvfsd-fuse", "fuse.snapfuse", "hugetlbfs", "mqueue",   "nfsd",        "nsfs",
    "overlay",         "proc",          "pstore",    "ramfs",    "rootfs",      "rpc_pipefs",
    "securityfs",      "selinuxfs",     "squashfs",  "sysfs",    "tmpfs",       "tracefs",
};

bool isPseudoType(std::string_view type) {
    return std::ranges::find(PseudoTypes, type) != std::end(PseudoTypes);
}

bool isUnder(std::string_view path, std::string_view top) {
    return path == top ||
           (path.starts_with(top) && path.size() > top.size() && path[top.size()] == '/');
}

bool isSystemPlace(std::string_view mountPoint) {
    if (isUnder(mountPoint, "/run/media"))
        return false;
    for (std::string_view top : {"/proc", "/sys", "/dev", "/run", "/snap"})
        if (isUnder(mountPoint, top))
            return true;
    return false;
}

// The table writes space, tab, newline and backslash in a name as "\ooo".
std::string unescape(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// The user volumes of the mount table as last read, with the descriptor it
// was read from: the kernel marks that descriptor (POLLPRI) once the table
// changes, so that it is read again only then. Making the table's text costs
// the kernel some 50 microseconds, each time the volume box is made or opened.
class MountTable {
public:
    std::vector<std::string> userVolumes() {
        const std::lock_guard lock(mutex_);
        const ino_t space = mountNamespace();
        if (!table_.valid() || space != space_ || changed()) {
            read();
            space_ = space;
        }
        return volumes_;
    }

private:
    // Also when poll cannot tell.
    bool changed() const {
        pollfd marked{table_.get(), POLLPRI, 0};
        return ::poll(&marked, 1, 0) != 0;
    }

    void read() {
        try {
            table_ = OpenForReading("/proc/self/mounts");
            volumes_ = UserVolumes(ReadAtMost(table_.get(), SIZE_MAX));
        } catch (const IoError&) {
            table_.reset();
            volumes_ = UserVolumes({});
        }
    }

    // A process that moves to another mount namespace sees that one's table
    // only through a descriptor opened since.
    static ino_t mountNamespace() {
        struct stat status;
        return ::stat("/proc/self/ns/mnt", &status) == 0 ? status.st_ino : 0;
    }

    std::mutex mutex_;
    FileDescriptor table_;
    ino_t space_ = 0;
    std::vector<std::string> volumes_;
};

} // namespace

std::vector<std::string> UserVolumes(std::string_view mountTable) {
    std::vector<std::string> volumes;
    std::istringstream lines{std::string(mountTable)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type))
            continue;
        mountPoint = unescape(mountPoint);
        if (mountPoint == "/" || !mountPoint.starts_with('/') || isPseudoType(type) ||
            isSystemPlace(mountPoint))
            continue;
        volumes.push_back(mountPoint);
    }
    std::sort(volumes.begin(), volumes.end());
    volumes.erase(std::unique(volumes.begin(), volumes.end()), volumes.end());
    volumes.insert(volumes.begin(), "/");
    return volumes;
}

std::vector<std::string> MountedVolumes() {
    // Made on first use and never destroyed, so that a call at exit finds it.
    static MountTable* const table = new MountTable;
    std::vector<std::string> volumes = table->userVolumes();
    std::erase_if(volumes, [](const std::string& path) {
        struct stat status;
        return path != "/" && (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode));
    });
    return volumes;
}

} // namespace vellaro
