#include "platform/HiddenSaveFiles.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SaveBytes.h"
#include "platform/DirectoryEntries.h"
#include "support/TempDir.h"

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Another process holding a lock on a file, as an editor or a mail client
// would, for as long as the object lives.
class HeldLock {
public:
    HeldLock(const std::string& path, bool posixRecordLock) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            const bool locked = fd >= 0 && (posixRecordLock ? ::lockf(fd, F_LOCK, 0) == 0
                                                            : ::flock(fd, LOCK_EX) == 0);
            if (locked) [[maybe_unused]]
                const ssize_t told = ::write(ready[1], "l", 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        locked_ = child_ > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock() {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
    }
    bool locked() const { return locked_; }

private:
    pid_t child_ = -1;
    bool locked_ = false;
};

// What a save of pic.txt finds under its first hidden name, and whether it
// may take that for the leftover of a killed save of its own.
struct FoundCase {
    const char* what;
    std::function<void(const std::string& hidden, TempDir& dir)> make;
    bool removed;
    bool needsRoot = false;
    bool lockedBy = false, posixLock = false; // held by another process
};

void PrintTo(const FoundCase& c, std::ostream* out) {
    *out << c.what;
}

class UnderAHiddenName : public testing::TestWithParam<FoundCase> {};

// Only what a killed save of the user's left goes: never another user's file,
// one that another program holds locked, a link (nor what it leads to), a
// file with another name, or a pipe (which is not even opened). The save
// takes another name and leaves nothing of its own.
TEST_P(UnderAHiddenName, OnlyALeftoverOfTheUsersGoes) {
    const FoundCase& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "a file of another user needs root to make";
    TempDir dir;
    const std::string path = dir.file("pic.txt");
    WriteFileBytes(path, "old");
    WriteFileBytes(dir.file("notes.txt"), "notes");
    const std::string hidden = HiddenSaveName(path, 0);
    c.make(hidden, dir);
    std::optional<HeldLock> lock;
    if (c.lockedBy) {
        lock.emplace(hidden, c.posixLock);
        ASSERT_TRUE(lock->locked());
    }
    EXPECT_EQ(SaveBytes(path, "new"), 0);
    EXPECT_EQ(ReadFileBytes(path), "new");
    Strings expected{"notes.txt", "pic.txt"};
    if (!c.removed)
        expected.push_back(NameOf(hidden));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(EntriesOf(dir.path()), expected);
    EXPECT_EQ(ReadFileBytes(dir.file("notes.txt")), "notes");
}

const auto aFile = [](const std::string& hidden, TempDir&) { WriteFileBytes(hidden, "left"); };

INSTANTIATE_TEST_SUITE_P(
    Cases, UnderAHiddenName,
    testing::Values(
        FoundCase{"the leftover of a killed save", aFile, true},
        FoundCase{"another user's file",
                  [](const std::string& hidden, TempDir&) {
                      WriteFileBytes(hidden, "theirs");
                      ASSERT_EQ(::chown(hidden.c_str(), 4321, 4321), 0);
                  },
                  false, true},
        FoundCase{"a file another program holds with flock", aFile, false, false, true, false},
        FoundCase{"a file another program holds with lockf", aFile, false, false, true, true},
        FoundCase{"a link to a file of the user's",
                  [](const std::string& hidden, TempDir& dir) {
                      fs::create_symlink(dir.file("notes.txt"), hidden);
                  },
                  false},
        FoundCase{"a file with another name",
                  [](const std::string& hidden, TempDir& dir) {
                      fs::create_hard_link(dir.file("notes.txt"), hidden);
                  },
                  false},
        FoundCase{"a pipe",
                  [](const std::string& hidden, TempDir&) {
                      ASSERT_EQ(::mkfifo(hidden.c_str(), 0600), 0);
                  },
                  false}));

// Files whose names are close to a hidden name, but not one, are the user's:
// no save touches them, even those that look like a save's own.
TEST(HiddenSaveFiles, NamesOfTheirOwnFormOnly) {
    TempDir dir;
    const std::string path = dir.file("pic.txt");
    WriteFileBytes(path, "old");
    const std::string hidden = NameOf(HiddenSaveName(path, 0));
    const Strings users = {".~vellaro-notes.txt", ".~vellaro-0123456789ab", hidden + "x",
                           hidden.substr(0, hidden.size() - 1) + "8", hidden.substr(1)};
    for (const std::string& name : users)
        WriteFileBytes(dir.file(name), "mine");
    ASSERT_EQ(SaveBytes(path, "new"), 0);
    ASSERT_EQ(SaveBytes(dir.file(".~vellaro-notes.txt"), "saved"), 0);
    Strings expected = users;
    expected.push_back("pic.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(EntriesOf(dir.path()), expected);
    EXPECT_EQ(ReadFileBytes(dir.file(".~vellaro-notes.txt")), "saved");
}

// The names are the target's own: the same for every save of it by the
// user, one per slot, and another target's differ.
TEST(HiddenSaveFiles, NamedForTheTarget) {
    EXPECT_EQ(HiddenSaveName("/d/pic.txt", 3), HiddenSaveName("/d/pic.txt", 3));
    EXPECT_NE(HiddenSaveName("/d/pic.txt", 3), HiddenSaveName("/d/pic.txt", 4));
    EXPECT_NE(HiddenSaveName("/d/pic.txt", 0), HiddenSaveName("/d/pid.txt", 0));
    const std::string name = HiddenSaveName("/d/pic.txt", 7);
    EXPECT_EQ(DirectoryOf(name), "/d");
    EXPECT_TRUE(NameOf(name).starts_with(".~vellaro-"));
    EXPECT_EQ(NameOf(name).size(), std::string(".~vellaro-0123456789abcdef-7").size());
    EXPECT_TRUE(name.ends_with("-7"));
}

// When every hidden name of the target is held by a save under way, the save
// of an existing file fails and leaves it as it was.
TEST(HiddenSaveFiles, EveryNameHeldFailsTheSave) {
    TempDir dir;
    const std::string path = dir.file("pic.txt");
    WriteFileBytes(path, "old");
    std::vector<std::unique_ptr<HeldLock>> held;
    for (int slot = 0; slot < HiddenSaveSlots; ++slot) {
        WriteFileBytes(HiddenSaveName(path, slot), "under way");
        held.push_back(std::make_unique<HeldLock>(HiddenSaveName(path, slot), false));
        ASSERT_TRUE(held.back()->locked());
    }
    EXPECT_EQ(SaveBytes(path, "new"), EEXIST);
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(EntriesOf(dir.path()).size(), std::size_t(HiddenSaveSlots) + 1);
    held.clear();
    EXPECT_EQ(SaveBytes(path, "new"), 0);
    EXPECT_EQ(EntriesOf(dir.path()), Strings{"pic.txt"});
}

} // namespace
