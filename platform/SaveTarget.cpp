#include "platform/SaveTarget.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AsciiText.h"
#include "platform/DirectoryEntries.h"

namespace vellaro {

namespace {

// As many links as the system itself follows in one path.
constexpr int MaxLinks = 40;

// Devices, kernel files and other processes' descriptors: what is there must
// keep its identity, so it is never renamed over.
bool onPseudoFiles(const std::string& path) {
    return path.starts_with("/dev/") || path.starts_with("/proc/");
}

// The descriptor a name of the program's own descriptors stands for.
std::optional<int> ownDescriptor(std::string_view name) {
    if (name == "/dev/stdout")
        return 1;
    if (name == "/dev/stderr")
        return 2;
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!name.starts_with(prefix))
            continue;
        const std::string_view digits = name.substr(prefix.size());
        // As the kernel reads them: no sign, no leading zero.
        if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0'))
            return std::nullopt;
        int fd = 0;
        for (const char ch : digits) {
            if (!IsAsciiDigit(ch))
                return std::nullopt;
            fd = fd * 10 + (ch - '0');
        }
        return fd;
    }
    return std::nullopt;
}

// Whether a link that lstat described, in directory, is followed: not when
// it lies in a sticky directory that every user may write to and belongs
// neither to the user nor to the directory's owner.
bool followed(const std::string& directory, const struct stat& link) {
    if (link.st_uid == ::geteuid())
        return true;
    struct stat dir {};
    if (::stat(directory.c_str(), &dir) != 0)
        return false;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || dir.st_uid == link.st_uid;
}

} // namespace

SaveTarget FindSaveTarget(const std::string& name) {
    SaveTarget target;
    if (name.empty()) {
        target.error = ENOENT;
        return target;
    }
    if (const auto fd = ownDescriptor(name)) {
        target.kind = SaveTarget::Kind::Descriptor;
        target.descriptor = *fd;
        const int flags = ::fcntl(*fd, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
            target.error = EBADF;
        return target;
    }

    bool inPlace = false;
    std::string path = name;
    for (int links = 0; links <= MaxLinks; ++links) {
        inPlace = inPlace || onPseudoFiles(path);
        const std::string base = NameOf(path);
        if (base.empty() || base == "." || base == "..") {
            struct stat st {};
            target.error = ::stat(path.c_str(), &st) != 0 ? errno
                           : S_ISDIR(st.st_mode)          ? EISDIR
                                                          : ENOTDIR;
            return target;
        }
        char resolved[PATH_MAX];
        if (!::realpath(DirectoryOf(path).c_str(), resolved)) {
            target.error = errno;
            return target;
        }
        const std::string directory = resolved;
        inPlace = inPlace || onPseudoFiles(directory + "/");
        const std::string file = JoinPath(directory, base);

        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                target.error = errno;
                return target;
            }
            // No file yet; after a dangling link, the file the link names.
            target.kind = inPlace ? SaveTarget::Kind::InPlace : SaveTarget::Kind::Replace;
            target.path = file;
            return target;
        }
        if (S_ISLNK(st.st_mode)) {
            if (!followed(directory, st)) {
                target.error = EACCES;
                target.othersLink = true;
                return target;
            }
            char link[PATH_MAX];
            const ssize_t length = ::readlink(file.c_str(), link, sizeof link);
            if (length <= 0 || std::size_t(length) == sizeof link) {
                target.error = length < 0 ? errno : length == 0 ? ENOENT : ENAMETOOLONG;
                return target;
            }
            const std::string next(link, std::size_t(length));
            path = next[0] == '/' ? next : JoinPath(directory, next);
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            target.error = EISDIR;
            return target;
        }
        target.kind =
            inPlace || !S_ISREG(st.st_mode) ? SaveTarget::Kind::InPlace : SaveTarget::Kind::Replace;
        target.path = file;
        return target;
    }
    target.error = ELOOP;
    return target;
}

std::ostream& operator<<(std::ostream& out, SaveTarget::Kind kind) {
    switch (kind) {
    case SaveTarget::Kind::Replace:
        return out << "Replace";
    case SaveTarget::Kind::InPlace:
        return out << "InPlace";
    case SaveTarget::Kind::Descriptor:
        return out << "Descriptor";
    }
    return out << "Kind(" << int(kind) << ")";
}

} // namespace vellaro
