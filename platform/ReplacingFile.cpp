#include "platform/ReplacingFile.h"

#include "platform/IoError.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vellaro {

namespace {

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links so that replacing a linked file replaces the file the
// link points to, not the link. A dangling link is returned unchanged.
std::string resolveLinks(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

// Hidden, so that file lists never show a save in progress.
std::string tempNameIn(const std::string& directory) {
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
    char name[32];
    std::snprintf(name, sizeof name, ".~vellaro-%012llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    return (directory == "/" ? std::string() : directory) + "/" + name;
}

int closeChecked(int fd) {
    return ::close(fd) == 0 ? 0 : errno;
}

} // namespace

ReplacingFile::~ReplacingFile() {
    discard();
}

void ReplacingFile::discard() noexcept {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

int ReplacingFile::open(const std::string& target) {
    discard();
    target_ = target;

    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return EISDIR;
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;

    if (exists && !S_ISREG(st.st_mode)) {
        // A device or pipe: there is no content to protect, and renaming over
        // it would destroy it. Never wait for a reader on a pipe.
        fd_ = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0)
            return errno;
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        return 0;
    }

    if (exists)
        target_ = resolveLinks(target);
    const std::string directory = directoryOf(target_);
    const long nameMax = ::pathconf(directory.c_str(), _PC_NAME_MAX);
    if (nameMax < 0)
        return errno;
    if (nameOf(target_).size() > static_cast<std::size_t>(nameMax) ||
        target_.size() >= PATH_MAX)
        return ENAMETOOLONG;

    // New files get the usual 0666 less the umask, as a plain create would.
    const mode_t mode = exists ? (st.st_mode & 07777) : 0666;
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = tempNameIn(directory);
        fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            temp_ = std::move(temp);
            break;
        }
        error = errno;
        if (error != EEXIST)
            break;
    }
    if (fd_ < 0) {
        if (exists && (error == EACCES || error == EROFS || error == EPERM)) {
            // The directory takes no new file but the file itself is writable:
            // write it in place, as a plain create would.
            fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            return fd_ < 0 ? errno : 0;
        }
        return error;
    }
    if (exists) {
        ::fchmod(fd_, st.st_mode & 07777);
        // Keep the owner when we may (as root); otherwise the file becomes ours.
        [[maybe_unused]] const int kept = ::fchown(fd_, st.st_uid, st.st_gid);
    }
    return 0;
}

void ReplacingFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            discard();
            throw IoError::fromErrno(error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void ReplacingFile::commit() {
    if (fd_ < 0)
        return;
    int error = 0;
    if (!temp_.empty() && ::fsync(fd_) != 0)
        error = errno;
    const int closeError = closeChecked(fd_);
    fd_ = -1;
    if (!error)
        error = closeError;
    if (!error && !temp_.empty() && ::rename(temp_.c_str(), target_.c_str()) != 0)
        error = errno;
    if (error) {
        discard();
        throw IoError::fromErrno(error);
    }
    temp_.clear();
}

} // namespace vellaro
