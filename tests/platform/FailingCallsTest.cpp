// ReplacingFile against system calls that fail as a sick device or a plainer
// file system would make them fail. The test binary is linked with
// --wrap=fsync,--wrap=close,--wrap=open, so that every call of the core's goes
// through the wrappers below, which pass it on unless a case asks otherwise.

#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DirectorySync.h"
#include "platform/IoError.h"
#include "platform/ReplacingFile.h"
#include "support/KillPartWay.h"
#include "support/Restoring.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

// What the wrappers make fail while a case runs; a case sets one under a
// Restoring guard, so that it is off again however the case ends.
bool failFsync = false;
bool failDirectoryFsync = false;
bool failCloseOfWrittenFiles = false;
bool noUnnamedFiles = false;

} // namespace

extern "C" {
int __real_fsync(int fd);
int __real_close(int fd);
int __real_open(const char* path, int flags, ...);

int __wrap_fsync(int fd) {
    struct stat st {};
    if (failFsync || (failDirectoryFsync && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))) {
        errno = EIO;
        return -1;
    }
    return __real_fsync(fd);
}

// The descriptor is closed all the same, as Linux does when close fails.
int __wrap_close(int fd) {
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    const bool written = flags >= 0 && (flags & O_ACCMODE) != O_RDONLY && ::fstat(fd, &st) == 0 &&
                         S_ISREG(st.st_mode);
    const int result = __real_close(fd);
    if (result == 0 && failCloseOfWrittenFiles && written) {
        errno = EIO;
        return -1;
    }
    return result;
}

// As a file system without unnamed files (vfat, NFS) answers O_TMPFILE.
int __wrap_open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, int));
        va_end(args);
    }
    if (noUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return __real_open(path, flags, mode);
}
}

namespace {

using Strings = std::vector<std::string>;

// A failed fsync or close reports the new content lost: the save fails and
// the old file stays whole, with nothing else beside it.
TEST(FailingCalls, FsyncOrCloseFailingFailsTheSave) {
    for (bool* which : {&failFsync, &failCloseOfWrittenFiles}) {
        const char* what = which == &failFsync ? "fsync" : "close";
        for (const bool existed : {true, false}) {
            TempDir dir;
            const std::string path = dir.file("pic.txt");
            if (existed)
                WriteFileBytes(path, "old");
            ReplacingFile file;
            ASSERT_EQ(file.open(path), 0);
            file.write("new");
            {
                const Restoring<bool> failing(*which);
                *which = true;
                try {
                    file.commit();
                    ADD_FAILURE() << what << ": the commit succeeded";
                } catch (const IoError& error) {
                    EXPECT_EQ(error.error(), EIO) << what;
                }
            }
            EXPECT_EQ(EntriesOf(dir.path()), existed ? Strings{"pic.txt"} : Strings{}) << what;
            if (existed) {
                EXPECT_EQ(ReadFileBytes(path), "old") << what;
            }
        }
    }
}

// The directory flushed after the rename fails: the save is not known to
// survive a power loss, so it fails, though the name already holds the new
// content; a batch's sync fails the same way and keeps the directory to try
// again.
TEST(FailingCalls, DirectoryFsyncFailingFailsTheSave) {
    TempDir dir;
    const std::string path = dir.file("pic.txt");
    WriteFileBytes(path, "old");
    const Restoring<bool> failing(failDirectoryFsync);
    failDirectoryFsync = true;
    ReplacingFile file;
    ASSERT_EQ(file.open(path), 0);
    file.write("new");
    try {
        file.commit();
        ADD_FAILURE() << "the commit succeeded";
    } catch (const IoError& error) {
        EXPECT_EQ(error.error(), EIO);
    }
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(EntriesOf(dir.path()), Strings{"pic.txt"});

    DirectorySyncs batch;
    ReplacingFile next;
    ASSERT_EQ(next.open(dir.file("next.txt")), 0);
    next.write("next");
    next.commit(batch);
    EXPECT_THROW(batch.sync(), IoError);
    EXPECT_FALSE(batch.empty());
    failDirectoryFsync = false;
    batch.sync();
    EXPECT_TRUE(batch.empty());
}

// A batch that flushed its files' content itself commits each without a
// flush of its own: a failing fsync does not reach it.
TEST(FailingCalls, CommitFlushedLeavesTheFileFlushOut) {
    TempDir dir;
    const std::string path = dir.file("pic.txt");
    WriteFileBytes(path, "old");
    ReplacingFile file;
    ASSERT_EQ(file.open(path), 0);
    file.write("new");
    DirectorySyncs batch;
    {
        const Restoring<bool> failing(failFsync);
        failFsync = true;
        file.commitFlushed(batch);
    }
    batch.sync();
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(EntriesOf(dir.path()), (Strings{"pic.txt"}));
}

// A file written in place (its directory takes no new file) reports a failed
// fsync or close too: the bytes may never reach the device.
TEST(FailingCalls, FsyncOrCloseFailingFailsAnInPlaceSave) {
    for (bool* which : {&failFsync, &failCloseOfWrittenFiles}) {
        const char* what = which == &failFsync ? "fsync" : "close";
        TempDir dir;
        const std::string path = dir.file("pic.txt");
        WriteFileBytes(path, "old");
        ::chmod(path.c_str(), 0666);
        ::chmod(dir.path().c_str(), 0555);
        const int error = RunUnprivileged([&] {
            *which = true; // in the child alone
            ReplacingFile file;
            if (file.open(path) != 0)
                return 1;
            try {
                file.write("new");
                file.commit();
            } catch (const IoError& raised) {
                return raised.error();
            }
            return 0;
        });
        ::chmod(dir.path().c_str(), 0777);
        EXPECT_EQ(error, EIO) << what;
        EXPECT_EQ(EntriesOf(dir.path()), Strings{"pic.txt"}) << what;
    }
}

// Without unnamed files the new content is a hidden file from the start: a
// save killed part-way leaves it, and the next save in that directory removes
// it, but not the file of a save still under way there.
TEST(FailingCalls, NextSaveRemovesAKilledSavesHiddenFile) {
    const Restoring<bool> failing(noUnnamedFiles);
    noUnnamedFiles = true;
    TempDir dir;
    const std::string path = dir.file("pic.txt");
    WriteFileBytes(path, "old");
    EXPECT_TRUE(RunThenKill([&] {
        // Never destroyed: the kill comes first.
        auto* file = new ReplacingFile;
        if (file->open(path) == 0)
            file->write("new");
    }));
    ASSERT_EQ(EntriesOf(dir.path()).size(), 2u);

    ReplacingFile underWay;
    ASSERT_EQ(underWay.open(dir.file("other.txt")), 0);
    ReplacingFile next;
    ASSERT_EQ(next.open(path), 0);
    next.write("new");
    next.commit();
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(EntriesOf(dir.path()).size(), 2u) << "the save under way lost its file";
    underWay.write("other");
    underWay.commit();
    EXPECT_EQ(EntriesOf(dir.path()), (Strings{"other.txt", "pic.txt"}));
}

} // namespace
