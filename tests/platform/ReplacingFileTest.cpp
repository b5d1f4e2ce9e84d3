#include "platform/ReplacingFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SaveBytes.h"
#include "platform/IoError.h"
#include "platform/SaveTarget.h"
#include "support/KillPartWay.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Bytes that show where each part of them went: no run repeats, and no two
// seeds give the same byte at the same place.
std::string patterned(std::size_t size, char seed = 'a') {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char(seed + (i * 7 + i / 26) % 26 * 2);
    return bytes;
}

TEST(ReplacingFile, AbandonedWriteKeepsTarget) {
    TempDir dir;
    const std::string path = dir.file("keep.txt");
    WriteFileBytes(path, "old");
    {
        ReplacingFile file;
        ASSERT_EQ(file.open(path), 0);
        file.write("new content");
    }
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(EntriesOf(dir.path()), Strings{"keep.txt"});
}

TEST(ReplacingFile, PipeWithoutReaderIsRefusedAtOnce) {
    TempDir dir;
    const std::string path = dir.file("pipe");
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    ReplacingFile file;
    EXPECT_EQ(file.open(path), ENXIO);
    EXPECT_TRUE(fs::is_fifo(path));
}

// The rename is what makes a save real: when it fails, so does the save, the
// target keeps what it was and the new content leaves no file.
TEST(ReplacingFile, FailedRenameRaisesAndLeavesNothing) {
    TempDir dir;
    const std::string path = dir.file("pic.txt");
    WriteFileBytes(path, "old");
    ReplacingFile file;
    ASSERT_EQ(file.open(path), 0);
    file.write("new");
    // A directory that is not empty can be renamed over by nothing.
    fs::remove(path);
    fs::create_directory(path);
    WriteFileBytes(path + "/inside", "kept");
    try {
        file.commit();
        FAIL() << "the commit succeeded";
    } catch (const IoError& error) {
        EXPECT_EQ(error.error(), EISDIR);
    }
    EXPECT_EQ(EntriesOf(dir.path()), Strings{"pic.txt"});
    EXPECT_EQ(ReadFileBytes(path + "/inside"), "kept");
}

// A dangling link as the target: the file it names is created, as cp does,
// and the link stays.
TEST(ReplacingFile, DanglingLinkGetsTheFileItNames) {
    TempDir dir;
    fs::create_directory(dir.file("sub"));
    fs::create_symlink("sub/real.txt", dir.file("link"));
    EXPECT_EQ(SaveBytes(dir.file("link"), "new"), 0);
    EXPECT_TRUE(fs::is_symlink(dir.file("link")));
    EXPECT_EQ(ReadFileBytes(dir.file("sub/real.txt")), "new");
    EXPECT_EQ(EntriesOf(dir.file("sub")), Strings{"real.txt"});
}

// A link is followed as the kernel's protected_symlinks follows one: in a
// sticky directory that every user may write to, only a link of the user's
// or of the directory's owner. Another user's is refused with the reason,
// the file it leads to untouched, and nothing made where a dangling one
// leads; elsewhere links are followed whoever made them.
struct LinkCase {
    const char* what;
    mode_t directoryMode; // of the directory holding the link
    bool directoryOfOther;
    bool linkOfOther;
    bool dangling;
    bool throughOwnLink; // the name saved to is a link of the user's to it
    bool asRoot;         // the user saving is root, else "nobody"
    bool followed;
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.what;
}

class SharedDirectoryLink : public testing::TestWithParam<LinkCase> {};

TEST_P(SharedDirectoryLink, FollowedOnlyAsTheKernelWould) {
    const LinkCase& c = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "links of other users need root to make";
    const uid_t nobody = 65534;
    const uid_t other = 4321;
    const uid_t user = c.asRoot ? 0 : nobody;
    TempDir dir;
    const std::string home = dir.file("home");
    const std::string shared = dir.file("shared");
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(home.c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chown(shared.c_str(), c.directoryOfOther ? other : 0, 0), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.directoryMode), 0);
    const std::string victim = home + "/keys";
    WriteFileBytes(victim, "old");
    ASSERT_EQ(::chown(victim.c_str(), user, user), 0);
    const std::string link = shared + "/art.txt";
    ASSERT_EQ(::symlink(c.dangling ? (home + "/missing").c_str() : victim.c_str(), link.c_str()),
              0);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOfOther ? other : user, 0), 0);
    std::string name = link;
    if (c.throughOwnLink) {
        name = home + "/own-link";
        ASSERT_EQ(::symlink(link.c_str(), name.c_str()), 0);
        ASSERT_EQ(::lchown(name.c_str(), user, user), 0);
    }

    // 0: saved; 1: refused as another user's link; 2: anything else.
    const auto saveAsUser = [&] {
        try {
            ReplacingFile file;
            if (file.open(name) != 0)
                return 2;
            file.write("new");
            file.commit();
            return 0;
        } catch (const IoError& error) {
            return std::string(error.what()) == OthersLinkText && error.error() == EACCES ? 1 : 2;
        }
    };
    const int outcome = c.asRoot ? saveAsUser() : RunUnprivileged(saveAsUser);
    EXPECT_EQ(outcome, c.followed ? 0 : 1);
    const std::string reached = c.dangling ? home + "/missing" : victim;
    if (c.followed) {
        EXPECT_EQ(ReadFileBytes(reached), "new");
    } else {
        EXPECT_EQ(c.dangling ? std::string(fs::exists(reached) ? "made" : "none")
                             : ReadFileBytes(reached),
                  c.dangling ? "none" : "old");
    }
    EXPECT_TRUE(fs::is_symlink(link));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SharedDirectoryLink, testing::Values(
    //        what                                     mode   dir of  link of dangl. own    root   followed
    LinkCase{"another's link in a shared directory",   01777, false,  true,   false, false, false, false},
    LinkCase{"another's dangling link there",          01777, false,  true,   true,  false, false, false},
    LinkCase{"another's link there, saved by root",    01777, false,  true,   false, false, true,  false},
    LinkCase{"reached through a link of the user's",   01777, false,  true,   false, true,  false, false},
    LinkCase{"the user's own link there",              01777, false,  false,  false, false, false, true},
    LinkCase{"the user's own dangling link there",     01777, false,  false,  true,  false, false, true},
    LinkCase{"the directory owner's link",             01777, true,   true,   false, false, false, true},
    LinkCase{"a directory that is not sticky",         00777, false,  true,   false, false, false, true},
    LinkCase{"a sticky one others may not write to",   01775, false,  true,   false, false, false, true}));
// clang-format on

volatile sig_atomic_t alarms = 0;

// A pipe read slowly on the other side, while a timer signal without
// SA_RESTART keeps interrupting the writer: every byte arrives, whether the
// save opens a FIFO by its name or writes a descriptor of its own that the
// caller left non-blocking (where the wait for room is cut short too).
TEST(ReplacingFile, InterruptedWriteToAPipeDeliversEveryByte) {
    for (const bool ownDescriptor : {false, true}) {
        SCOPED_TRACE(ownDescriptor ? "a non-blocking descriptor of its own" : "a FIFO by name");
        TempDir dir;
        const std::string content = patterned(1024 * 1024);
        std::string name;
        int readEnd = -1;
        int heldWriter = -1;
        if (ownDescriptor) {
            int ends[2];
            ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
            readEnd = ends[0];
            heldWriter = ends[1];
            ASSERT_EQ(::fcntl(heldWriter, F_SETFL, O_NONBLOCK), 0);
            name = "/dev/fd/" + std::to_string(heldWriter);
        } else {
            name = dir.file("fifo");
            ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0);
            // The reader's end is open before the writer comes, so the open
            // cannot fail; a writer is held until the save's own is open:
            // without one the reader could meet the end of the FIFO before
            // the save begins.
            readEnd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(readEnd, 0);
            heldWriter = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(heldWriter, 0);
        }
        const pid_t reader = ::fork();
        ASSERT_GE(reader, 0);
        if (reader == 0) {
            ::close(heldWriter);
            ::fcntl(readEnd, F_SETFL, 0);
            std::string got;
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::read(readEnd, buffer, sizeof buffer);
                if (n > 0)
                    got.append(buffer, std::size_t(n));
                else if (n == 0 || errno != EINTR)
                    break;
                ::usleep(100);
            }
            ::_exit(got == content ? 0 : 1);
        }
        ::close(readEnd);

        alarms = 0;
        struct sigaction action {};
        action.sa_handler = [](int) { alarms = alarms + 1; };
        struct sigaction previous {};
        ASSERT_EQ(::sigaction(SIGALRM, &action, &previous), 0);
        const itimerval every{{0, 200}, {0, 200}};
        ASSERT_EQ(::setitimer(ITIMER_REAL, &every, nullptr), 0);
        int error = 0;
        {
            ReplacingFile file;
            error = file.open(name);
            ::close(heldWriter);
            try {
                if (!error) {
                    file.write(content);
                    file.commit();
                }
            } catch (const IoError& raised) {
                error = raised.error();
            }
        }
        const itimerval stop{};
        ::setitimer(ITIMER_REAL, &stop, nullptr);
        ::sigaction(SIGALRM, &previous, nullptr);

        int status = 0;
        ASSERT_EQ(::waitpid(reader, &status, 0), reader);
        EXPECT_EQ(error, 0) << std::strerror(error);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader missed bytes";
        EXPECT_GT(alarms, 10) << "the write was hardly interrupted";
    }
}

// Root saving another user's file leaves it that user's, with its bits.
TEST(ReplacingFile, RootKeepsTheOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can save as another user's file";
    TempDir dir;
    const std::string path = dir.file("pic.txt");
    WriteFileBytes(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
    ASSERT_EQ(SaveBytes(path, "new"), 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(ReadFileBytes(path), "new");
}

// The file systems a save meets: the machine's own, and small ones of the
// test's own.
class OnFileSystem : public testing::TestWithParam<ScratchMount::Kind> {};

std::string kindName(const testing::TestParamInfo<ScratchMount::Kind>& info) {
    return KindName(info.param);
}

// A save killed before its commit leaves the old file and nothing else: the
// new content had no name yet.
TEST_P(OnFileSystem, KilledSaveLeavesNothing) {
    const ScratchMount mount(GetParam(), 8 << 20);
    if (!mount.mounted())
        GTEST_SKIP() << mount.why();
    const std::string path = mount.file("pic.txt");
    WriteFileBytes(path, "old");
    EXPECT_TRUE(RunThenKill([&] {
        // Never destroyed: the kill comes first.
        auto* file = new ReplacingFile;
        if (file->open(path) == 0)
            file->write(patterned(30000));
    }));
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(SavedEntries(mount.path()), Strings{"pic.txt"});
    EXPECT_EQ(SaveBytes(path, "new"), 0);
    EXPECT_EQ(ReadFileBytes(path), "new");
}

INSTANTIATE_TEST_SUITE_P(Kinds, OnFileSystem,
                         testing::Values(ScratchMount::Kind::Tmpfs, ScratchMount::Kind::Ext4),
                         kindName);

// Once a save is done, its content is on the device under its name: an ext4's
// image as a power loss would leave it (the periodic journal commit put off)
// holds the new content, for a file replaced and for a new one. The saves of
// a batch get there when the batch syncs its directories.
TEST(ReplacingFile, ADoneSaveOutlivesAPowerLoss) {
    const ScratchMount mount(ScratchMount::Kind::Ext4, 8 << 20, "commit=600");
    if (!mount.mounted())
        GTEST_SKIP() << mount.why();
    WriteFileBytes(mount.file("pic.txt"), "old");
    ::sync();
    ASSERT_EQ(mount.afterPowerLoss("pic.txt"), "old");

    EXPECT_EQ(SaveBytes(mount.file("pic.txt"), "new"), 0);
    EXPECT_EQ(mount.afterPowerLoss("pic.txt"), "new");
    EXPECT_EQ(SaveBytes(mount.file("fresh.txt"), "fresh"), 0);
    EXPECT_EQ(mount.afterPowerLoss("fresh.txt"), "fresh");

    ::mkdir(mount.file("sub").c_str(), 0777);
    DirectorySyncs batch;
    for (const char* name : {"a.txt", "sub/b.txt", "pic.txt"}) {
        ReplacingFile file;
        ASSERT_EQ(file.open(mount.file(name)), 0) << name;
        file.write(name);
        file.commit(batch);
    }
    batch.sync();
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(mount.afterPowerLoss("a.txt"), "a.txt");
    EXPECT_EQ(mount.afterPowerLoss("sub/b.txt"), "sub/b.txt");
    EXPECT_EQ(mount.afterPowerLoss("pic.txt"), "pic.txt");
}

// A writable file in a directory that takes no new file is written in place;
// when the new content cannot fit, the old bytes stay exactly as they were.
struct InPlaceCase {
    const char* what;
    ScratchMount::Kind kind;
    bool fill;      // leave the file system without a free byte
    long sizeLimit; // the file-size limit, or 0 for none
    int error;      // what the save fails with
};

void PrintTo(const InPlaceCase& c, std::ostream* out) {
    *out << c.what;
}

class InPlace : public testing::TestWithParam<InPlaceCase> {};

TEST_P(InPlace, NewContentThatCannotFitLeavesTheOldBytes) {
    const InPlaceCase& c = GetParam();
    const ScratchMount mount(c.kind, 1 << 20);
    if (!mount.mounted())
        GTEST_SKIP() << mount.why();
    const std::string path = mount.file("pic.txt");
    // Whole pages: a write that is not stopped before it begins changes them.
    const std::string old = patterned(3 * 4096, 'A');
    WriteFileBytes(path, old);
    ::chmod(path.c_str(), 0666);
    if (c.fill)
        FillFileSystem(mount.file("filler"));
    ::chmod(mount.path().c_str(), 0555);
    const std::string content = patterned(40000);
    const auto inPlaceSave = [&] {
        if (c.sizeLimit > 0)
            return RunWithFileSizeLimit(c.sizeLimit, [&] {
                return RunUnprivileged([&] { return SaveBytes(path, content); });
            });
        return RunUnprivileged([&] { return SaveBytes(path, content); });
    };
    EXPECT_EQ(inPlaceSave(), c.error) << c.what;
    EXPECT_EQ(ReadFileBytes(path), old) << c.what;
    ::chmod(mount.path().c_str(), 0777);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InPlace,
    testing::Values(
        InPlaceCase{"full, space reserved first", ScratchMount::Kind::Tmpfs, true, 0, ENOSPC},
        InPlaceCase{"full, free space checked where none can be reserved", ScratchMount::Kind::Ext2,
                    true, 0, ENOSPC},
        InPlaceCase{"over the file-size limit", ScratchMount::Kind::Ext4, false, 20000, EFBIG}));

// New content that fits is written in place whatever is left around it: a
// file that shrinks on a file system without a byte free (only growth asks
// for space), and a file exactly at the file-size limit (one byte more is
// refused before anything is written).
struct FittingCase {
    const char* what;
    ScratchMount::Kind kind;
    std::size_t oldSize;
    std::size_t newSize;
    bool fill;      // leave the file system without a free byte
    long sizeLimit; // the file-size limit, or 0 for none
    int error;      // what the save fails with; 0: the new content is there
};

void PrintTo(const FittingCase& c, std::ostream* out) {
    *out << c.what;
}

class InPlaceFitting : public testing::TestWithParam<FittingCase> {};

TEST_P(InPlaceFitting, WritesWhatFitsAndRefusesWhatDoesNot) {
    const FittingCase& c = GetParam();
    const ScratchMount mount(c.kind, 1 << 20);
    if (!mount.mounted())
        GTEST_SKIP() << mount.why();
    const std::string path = mount.file("pic.txt");
    const std::string old = patterned(c.oldSize, 'A');
    WriteFileBytes(path, old);
    ::chmod(path.c_str(), 0666);
    if (c.fill)
        FillFileSystem(mount.file("filler"));
    ::chmod(mount.path().c_str(), 0555);
    const std::string content = patterned(c.newSize);
    const auto inPlaceSave = [&] {
        return RunUnprivileged([&] { return SaveBytes(path, content); });
    };
    const int error =
        c.sizeLimit > 0 ? RunWithFileSizeLimit(c.sizeLimit, inPlaceSave) : inPlaceSave();
    ::chmod(mount.path().c_str(), 0777);
    EXPECT_EQ(error, c.error) << std::strerror(error);
    EXPECT_EQ(ReadFileBytes(path), c.error ? old : content);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InPlaceFitting,
    testing::Values(FittingCase{"shrinking, full, no reservation", ScratchMount::Kind::Ext2, 40000,
                                10, true, 0, 0},
                    FittingCase{"shrinking, full, space reserved", ScratchMount::Kind::Tmpfs, 40000,
                                10, true, 0, 0},
                    FittingCase{"exactly at the file-size limit", ScratchMount::Kind::Ext4, 100,
                                5000, false, 5000, 0},
                    FittingCase{"a byte over the file-size limit", ScratchMount::Kind::Ext4, 100,
                                5001, false, 5000, EFBIG}));

// With room enough, the file in place ends up holding exactly the new content,
// shorter or longer than the old.
TEST(ReplacingFile, InPlaceWriteCutsToTheNewLength) {
    TempDir dir;
    const std::string path = dir.file("pic.txt");
    ::chmod(dir.path().c_str(), 0555);
    for (const std::size_t size : {std::size_t(10), std::size_t(9000), std::size_t(0)}) {
        WriteFileBytes(path, patterned(5000, 'A'));
        ::chmod(path.c_str(), 0666);
        EXPECT_EQ(RunUnprivileged([&] { return SaveBytes(path, patterned(size)); }), 0) << size;
        EXPECT_EQ(ReadFileBytes(path), patterned(size)) << size;
    }
    ::chmod(dir.path().c_str(), 0777);
    EXPECT_EQ(EntriesOf(dir.path()), Strings{"pic.txt"});
}

} // namespace
