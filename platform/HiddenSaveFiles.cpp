#include "platform/HiddenSaveFiles.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DirectoryEntries.h"

namespace vellaro {

namespace {

constexpr char Prefix[] = ".~vellaro-";

// FNV-1a: the same text always gives the same name, and two targets of one
// directory almost never share their names.
std::uint64_t hashOf(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char ch : text) {
        hash ^= std::uint8_t(ch);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// The names of target's slots, made once for a save.
class SlotNames {
public:
    explicit SlotNames(const std::string& target) {
        const std::string key = std::to_string(::geteuid()) + "/" + NameOf(target);
        char name[40];
        std::snprintf(name, sizeof name, "%s%016llx-", Prefix,
                      static_cast<unsigned long long>(hashOf(key)));
        base_ = JoinPath(DirectoryOf(target), name);
    }
    std::string operator[](int slot) const { return base_ + char('0' + slot); }

private:
    std::string base_;
};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether path still is the file that fstat gave as open.
bool stillNamed(const std::string& path, const struct stat& open) {
    struct stat named {};
    return ::lstat(path.c_str(), &named) == 0 && sameFile(named, open);
}

// EWOULDBLOCK when another holds the lock; other failures mean the file
// system keeps no such locks.
int lock(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

// Takes the lock of fd's file when no one holds one of either kind: a save's
// flock, or the record locks (lockf, fcntl) of other programs.
bool lockIfFree(int fd) {
    if (lock(fd) != 0)
        return false;
    struct flock record {};
    record.l_type = F_WRLCK;
    record.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &record) == 0 && record.l_type == F_UNLCK;
}

// Removes path when it is a leftover of a killed save; true when the name is
// free afterwards.
bool removeIfAbandoned(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    // Only what a save of ours leaves: never a link, a pipe or a device,
    // which are not even opened, nor a file that has another name.
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid())
        return false;
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    FileDescriptor file(::open(path.c_str(), O_RDONLY | flags));
    if (!file.valid() && errno == EACCES)
        file.reset(::open(path.c_str(), O_WRONLY | flags));
    struct stat open {};
    if (!file.valid() || ::fstat(file.get(), &open) != 0 || !sameFile(open, st) ||
        !lockIfFree(file.get()))
        return false;
    // Under the lock no other save removes or takes it; the name is checked
    // again in case it changed hands before the lock.
    return stillNamed(path, open) && ::unlink(path.c_str()) == 0;
}

} // namespace

std::string HiddenSaveName(const std::string& target, int slot) {
    return SlotNames(target)[slot];
}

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

int LinkHiddenName(int fd, const std::string& target, std::string& name) {
    const SlotNames slots(target);
    for (int slot = 0; slot < HiddenSaveSlots; ++slot) {
        name = slots[slot];
        int error = LinkDescriptor(fd, name);
        if (error == EEXIST && removeIfAbandoned(name))
            error = LinkDescriptor(fd, name);
        if (error == 0)
            return 0;
        if (error != EEXIST) {
            name.clear();
            return error;
        }
    }
    name.clear();
    return EEXIST;
}

int CreateHiddenFile(const std::string& target, mode_t mode, FileDescriptor& file,
                     std::string& name) {
    const SlotNames slots(target);
    const auto create = [&] {
        file.reset(
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        return file.valid() ? 0 : errno;
    };
    for (int slot = 0; slot < HiddenSaveSlots; ++slot) {
        name = slots[slot];
        int error = create();
        if (error == EEXIST && removeIfAbandoned(name))
            error = create();
        if (error == EEXIST)
            continue;
        if (error) {
            name.clear();
            return error;
        }
        // A save that came upon the file before it was locked may have
        // removed it; then this one takes another name.
        struct stat open {};
        if (lock(file.get()) != EWOULDBLOCK && ::fstat(file.get(), &open) == 0 &&
            stillNamed(name, open))
            return 0;
        file.reset();
    }
    name.clear();
    return EEXIST;
}

void RemoveAbandonedSaves(const std::string& target) noexcept {
    const SlotNames slots(target);
    for (int slot = 0; slot < HiddenSaveSlots; ++slot)
        removeIfAbandoned(slots[slot]);
}

} // namespace vellaro
