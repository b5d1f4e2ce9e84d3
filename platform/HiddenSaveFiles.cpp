#include "platform/HiddenSaveFiles.h"

#include "platform/DirectoryEntries.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellaro {

namespace {

constexpr char Prefix[] = ".~vellaro-";
// Names are random: a clash with another save only costs another try.
constexpr int Attempts = 100;

std::string hiddenNameIn(const std::string& directory) {
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
    char name[32];
    std::snprintf(name, sizeof name, "%s%012llx", Prefix,
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    return JoinPath(directory, name);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether name in directory still is the open file that fstat gave as open.
bool stillNamed(int directoryFd, const char* name, const struct stat& open) {
    struct stat named {};
    return ::fstatat(directoryFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, open);
}

// EWOULDBLOCK when another holds the lock; other failures mean the file
// system keeps no such locks, and then no save ever removes the file.
int lock(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

} // namespace

void LockSaveContent(int fd) noexcept {
    lock(fd);
}

int LinkDescriptor(int fd, const std::string& path) {
    char proc[32];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, proc, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int error = errno;
    // Without /proc, the same through the descriptor itself (which needs
    // privilege).
    if (error == ENOENT && ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
    return error;
}

int LinkHiddenName(int fd, const std::string& directory, std::string& name) {
    int error = EEXIST;
    for (int attempt = 0; attempt < Attempts && error == EEXIST; ++attempt) {
        name = hiddenNameIn(directory);
        error = LinkDescriptor(fd, name);
    }
    if (error)
        name.clear();
    return error;
}

int CreateHiddenFile(const std::string& directory, mode_t mode, FileDescriptor& file,
                     std::string& name) {
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        name = hiddenNameIn(directory);
        file.reset(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!file.valid()) {
            if (errno == EEXIST)
                continue;
            const int error = errno;
            name.clear();
            return error;
        }
        // A save that came upon the file before it was locked may have
        // removed it; then this one takes another name.
        struct stat open {};
        if (lock(file.get()) != EWOULDBLOCK && ::fstat(file.get(), &open) == 0 &&
            stillNamed(AT_FDCWD, name.c_str(), open))
            return 0;
        file.reset();
    }
    name.clear();
    return EEXIST;
}

void RemoveAbandonedSaves(const std::string& directory) noexcept {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
    if (!dir)
        return;
    const int directoryFd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        if (std::strncmp(entry->d_name, Prefix, sizeof Prefix - 1) != 0)
            continue;
        // Never waits on a pipe of that name, never follows a link.
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        FileDescriptor file(::openat(directoryFd, entry->d_name, O_RDONLY | flags));
        if (!file.valid())
            file.reset(::openat(directoryFd, entry->d_name, O_WRONLY | flags));
        struct stat st {};
        if (!file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_nlink != 1 || lock(file.get()) != 0)
            continue;
        if (stillNamed(directoryFd, entry->d_name, st)) {
            [[maybe_unused]] const int removed = ::unlinkat(directoryFd, entry->d_name, 0);
        }
    }
}

} // namespace vellaro
