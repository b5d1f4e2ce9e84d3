/*
 * Checks the path and directory helpers against real entries in a temporary directory: files,
 * folders, a pipe and symbolic links, one of them dangling. A fresh set is made for each test that
 * needs one, so removals in one cannot disturb another.
 */
#include "platform/DirectoryEntries.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/IoError.h"
#include "support/TempDir.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

TEST(JoinPath, NoDoubledSlashAtTheRoot) {
    EXPECT_EQ(JoinPath("/", "art.txt"), "/art.txt");
    EXPECT_EQ(JoinPath("/home/ann/pics", "art.txt"), "/home/ann/pics/art.txt");
}

// A directory holding one entry of each kind the browser meets.
struct Entries {
    TempDir dir;
    Entries() {
        // The temporary stream closes at the end of the statement, so the byte is in the file
        // before anything looks at it.
        std::ofstream(dir.file("file")) << "x";
        EXPECT_EQ(::mkdir(dir.file("folder").c_str(), 0700), 0);
        EXPECT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
        // A relative target is resolved from the link's own directory, so the links work wherever
        // the process stands.
        EXPECT_EQ(::symlink("file", dir.file("to-file").c_str()), 0);
        EXPECT_EQ(::symlink("folder", dir.file("to-folder").c_str()), 0);
        EXPECT_EQ(::symlink("nothing", dir.file("dangling").c_str()), 0);
    }
};

TEST(IsRegularFile, OnlyFilesAndLinksToThem) {
    const Entries entries;
    const struct {
        const char* name;
        bool regular;
    } cases[] = {
        {"file", true},  {"to-file", true},   {"folder", false},  {"to-folder", false},
        {"pipe", false}, {"dangling", false}, {"missing", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRegularFile(entries.dir.file(c.name)), c.regular) << c.name;
    EXPECT_FALSE(IsRegularFile(""));
    // It exists, but as a device.
    EXPECT_FALSE(IsRegularFile("/dev/null"));
}

TEST(RemoveFile, RemovesTheNameNotWhatALinkPointsTo) {
    const Entries entries;
    EXPECT_TRUE(RemoveFile(entries.dir.file("to-file")));
    EXPECT_TRUE(IsRegularFile(entries.dir.file("file")));
    EXPECT_TRUE(RemoveFile(entries.dir.file("file")));
    EXPECT_FALSE(FileExists(entries.dir.file("file")));
    // Nothing there, a directory, no name at all: nothing is removed.
    EXPECT_FALSE(RemoveFile(entries.dir.file("file")));
    EXPECT_FALSE(RemoveFile(entries.dir.file("folder")));
    EXPECT_TRUE(IsDirectory(entries.dir.file("folder")));
    EXPECT_FALSE(RemoveFile(""));
}

TEST(ChangeDirectory, MovesTheProcessOrRaisesAndStays) {
    const Entries entries;
    const std::string before = CurrentDirectory();
    ChangeDirectory(entries.dir.file("to-folder"));
    const std::string moved = CurrentDirectory();
    // The working directory belongs to the whole process, so it is put back before the first check
    // that could end the test early.
    ChangeDirectory(before);
    char real[PATH_MAX];
    // The temporary path may itself contain links, while the system reports the directory with
    // links resolved; both sides need the same form.
    ASSERT_NE(::realpath(entries.dir.file("folder").c_str(), real), nullptr);
    EXPECT_EQ(moved, real);

    for (const char* name : {"missing", "file", "dangling"}) {
        try {
            ChangeDirectory(entries.dir.file(name));
            ADD_FAILURE() << name << " was entered";
        } catch (const IoError& error) {
            // "file" exists but is no directory; for the other two the path leads to nothing.
            EXPECT_EQ(error.error(), std::string(name) == "file" ? ENOTDIR : ENOENT) << name;
        }
        EXPECT_EQ(CurrentDirectory(), before) << name;
    }
}

} // namespace
