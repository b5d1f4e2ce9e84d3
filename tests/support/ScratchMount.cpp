/*
 * Makes a real file system for a test and takes it down again: a tmpfs is mounted directly, while
 * an ext2 or ext4 is built in an image file and attached through a loop device. The constructor
 * first gives the process a mount namespace of its own, then mounts, and ends with either mounted_
 * set or a reason in why_. afterPowerLoss does its repair and reading on a copy of the image, so
 * the mounted file system goes on undisturbed.
 */
#include "support/ScratchMount.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vellaro::test {

namespace {

// Empty when the process has a mount namespace of its own, else why not.
std::string privateMounts() {
    // The static makes this run once per process: later mounts share the same namespace, or get
    // the same reason again.
    static const std::string why = [] {
        if (::geteuid() != 0)
            return std::string("mounting needs root");
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("unshare: ") + std::strerror(errno);
        // A new namespace may still pass its mounts on to the one it came from, so everything from
        // the root down is made private first.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("private mounts: ") + std::strerror(errno);
        return std::string();
    }();
    return why;
}

// Runs a program with its output thrown away; true when it exits 0.
bool run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // The argument list must end in a null pointer. The other pointers lead into args, which must
    // not change before the spawn.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The spawn result is tested first, since child names a process only when it is 0.
    return spawned == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace

const char* KindName(ScratchMount::Kind kind) {
    switch (kind) {
    case ScratchMount::Kind::Tmpfs:
        return "tmpfs";
    case ScratchMount::Kind::Ext4:
        return "ext4";
    case ScratchMount::Kind::Ext2:
        return "ext2";
    }
    return "?";
}

ScratchMount::ScratchMount(Kind kind, std::size_t bytes, const std::string& options)
    : path_(dir_.file("mnt")) {
    why_ = privateMounts();
    if (!why_.empty())
        return;
    ::mkdir(path_.c_str(), 0777);
    if (kind == Kind::Tmpfs) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!mounted_)
            why_ = std::string("mount tmpfs: ") + std::strerror(errno);
        return;
    }
    const std::string image = dir_.file("image");
    const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // ftruncate sets the size without writing data, so even a large image takes little disk.
    const bool sized = fd >= 0 && ::ftruncate(fd, off_t(bytes)) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!sized) {
        why_ = "cannot make the image";
        return;
    }
    // No blocks kept for root, so that the free space is what a user may fill.
    const std::string mkfs = kind == Kind::Ext4 ? "mkfs.ext4" : "mkfs.ext2";
    // -F lets mkfs work on a plain file instead of a block device.
    if (!run({mkfs, "-q", "-F", "-m", "0", image})) {
        why_ = mkfs + " failed (e2fsprogs)";
        return;
    }
    // Options of "commit=600" become "loop,commit=600".
    if (!run({"mount", "-o", options.empty() ? "loop" : "loop," + options, image, path_})) {
        why_ = std::string("mount -o loop of ") + KindName(kind) + " failed";
        return;
    }
    mounted_ = true;
    ::chmod(path_.c_str(), 0777);
}

ScratchMount::~ScratchMount() {
    // MNT_DETACH works even while files are still open. This body runs before dir_ is destroyed,
    // so the mount has left the tree when the directory is removed.
    if (mounted_)
        ::umount2(path_.c_str(), MNT_DETACH);
}

std::optional<std::string> ScratchMount::afterPowerLoss(const std::string& name) const {
    // The loop device writes into the image file: a copy of it is the disk.
    const std::string copy = dir_.file("power-loss");
    const std::string dumped = dir_.file("power-loss-file");
    // Without this, the dump of an earlier call would pass for the result of this one.
    std::filesystem::remove(dumped);
    std::filesystem::copy_file(dir_.file("image"), copy,
                               std::filesystem::copy_options::overwrite_existing);
    // e2fsck exits 1 when it has replayed the journal or mended something.
    run({"e2fsck", "-fy", copy});
    // debugfs reads the file without mounting the copy; whether the dump exists, not the exit
    // status, tells if the file was there.
    run({"debugfs", "-R", "dump /" + name + " " + dumped, copy});
    if (!std::filesystem::exists(dumped))
        return std::nullopt;
    return ReadFileBytes(dumped);
}

void FillFileSystem(const std::string& filler) {
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    static const std::string block(4096, 'f');
    // Sizes go 4096, 2048 and so on down to 1: when a block no longer fits whole, smaller pieces
    // fill what is left.
    for (std::size_t size = block.size(); size > 0; size /= 2)
        while (::write(fd, block.data(), size) == ssize_t(size)) {
        }
    ::fsync(fd);
    ::close(fd);
}

std::vector<std::string> SavedEntries(const std::string& directory) {
    std::vector<std::string> names = EntriesOf(directory);
    std::erase(names, "lost+found");
    return names;
}

} // namespace vellaro::test
