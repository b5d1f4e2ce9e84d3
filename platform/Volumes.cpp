#include "platform/Volumes.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace vellaro {

namespace {

// File systems that hold no user files, or only a read-only image of them.
constexpr std::string_view kPseudoTypes[] = {
    "autofs",          "binfmt_misc",   "bpf",       "cgroup",   "cgroup2",     "configfs",
    "debugfs",         "devpts",        "devtmpfs",  "efivarfs", "fuse.portal", "fusectl",
    "fuse.gvfsd-fuse", "fuse.snapfuse", "hugetlbfs", "mqueue",   "nfsd",        "nsfs",
    "overlay",         "proc",          "pstore",    "ramfs",    "rootfs",      "rpc_pipefs",
    "securityfs",      "selinuxfs",     "squashfs",  "sysfs",    "tmpfs",       "tracefs",
};

bool isPseudoType(std::string_view type) {
    return std::ranges::find(kPseudoTypes, type) != std::end(kPseudoTypes);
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
    std::ifstream in("/proc/self/mounts");
    const std::string table(std::istreambuf_iterator<char>(in), {});
    std::vector<std::string> volumes = UserVolumes(table);
    std::erase_if(volumes, [](const std::string& path) {
        struct stat status;
        return path != "/" && (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode));
    });
    return volumes;
}

} // namespace vellaro
