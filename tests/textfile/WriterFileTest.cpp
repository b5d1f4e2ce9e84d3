/*
 * Saves pictures with WritePictureText and checks the file's bytes, its permissions and what else
 * is left in the directory. Two kinds of failure are kept apart: a file that cannot be created
 * gives false and one message, while an error during the writing raises IoError and leaves the
 * earlier content. Tests start from the fixture's two-cell picture and fill the whole picture
 * where the write has to break off part-way. Those that need a size limit or fewer rights run the
 * save in a callback whose number is 0 on success.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "picture/Picture.h"
#include "platform/IoError.h"
#include "support/RecordingMessages.h"
#include "support/Restoring.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"
#include "textfile/ColorTextWriter.h"

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace {

// Compared word for word with the message shown, so it has to match the program's text exactly.
const char* const CreationMessage = "File creation recused by Operating System.";

class WriterFile : public testing::Test {
protected:
    // Picture and SelectionRect are globals that outlive a test, so both are set afresh before
    // each one.
    void SetUp() override {
        ClearPicture();
        SetCell(0, 0, 9, 15, 'h');
        SetCell(1, 0, 0, 15, 'i');
        SelectionRect = TCellRect{0, 0, 1, 0};
    }

    // The directory's entries, so that a test sees any file left behind.
    std::vector<std::string> entries() const { return EntriesOf(dir.path()); }

    // A picture whose text is large, for writes that must fail part-way.
    static void fillPicture() {
        // The foreground changes at every column, so nearly every cell costs a three-byte code
        // plus its x. That makes well over 10,000 bytes, far past the 1000-byte limit used below.
        for (int c = 0; c < PictureCols; ++c)
            for (int r = 0; r < PictureRows; ++r)
                SetCell(c, r, std::uint8_t(c % 16), std::uint8_t(r % 16), 'x');
        SelectionRect = TCellRect{0, 0, 79, 49};
    }

    TempDir dir;
    RecordingMessages messages;
    // Palette colour 9 is written as 04. Going back to black changes the foreground alone, so i
    // gets the short code 01 and not a bare reset. The literal is split because the hex escape
    // would otherwise take in the digits after it.
    const std::string expected = "\x03"
                                 "04h\x03"
                                 "01i\r\n";
};

TEST_F(WriterFile, WritesAndReplaces) {
    const std::string path = dir.file("pic.txt");
    // Much longer than the ten bytes that replace it, so any remains of the old content would show
    // in the comparison.
    WriteFileBytes(path, std::string(5000, 'o'));
    EXPECT_TRUE(WritePictureText(path));
    EXPECT_EQ(ReadFileBytes(path), expected);
    EXPECT_EQ(entries(), std::vector<std::string>{"pic.txt"});
    EXPECT_TRUE(messages.errors.empty());
}

// A file saved over keeps its own bits, those that the umask would take from a
// new file too; a new file gets 0666 less the umask, as a plain create would.
TEST_F(WriterFile, KeepsPermissionBits) {
    const mode_t mask = ::umask(022);
    // The umask belongs to the whole process; the guard puts it back even when an ASSERT leaves
    // the test early.
    const ScopeExit maskBack([mask] { ::umask(mask); });
    const std::string path = dir.file("pic.txt");
    struct stat st {};
    // Under umask 022 a new file would get 0644. The first three modes have write bits that the
    // umask removes, and 0640 is stricter than 0644, so none of the four can come out right by
    // default.
    for (const mode_t mode : {0666u, 0664u, 0646u, 0640u}) {
        WriteFileBytes(path, "old");
        ::chmod(path.c_str(), mode);
        ASSERT_TRUE(WritePictureText(path));
        ::stat(path.c_str(), &st);
        // The mask drops the file type, which st_mode holds as well.
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    }

    const std::string fresh = dir.file("new.txt");
    ASSERT_TRUE(WritePictureText(fresh));
    ::stat(fresh.c_str(), &st);
    // 0666 less 022 is 0644.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(WriterFile, WritesThroughSymbolicLink) {
    const std::string real = dir.file("real.txt");
    const std::string link = dir.file("link.txt");
    WriteFileBytes(real, "old");
    fs::create_symlink(real, link);
    ASSERT_TRUE(WritePictureText(link));
    // Renaming a new file onto the link's own path would replace the link with a regular file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(real), expected);
}

TEST_F(WriterFile, CreationFailuresShowMessage) {
    fs::create_directory(dir.file("sub"));
    // A parent directory that does not exist, a path that is itself a directory, and a name longer
    // than the 255 bytes Linux file systems commonly allow.
    const std::string cases[] = {
        dir.file("missing/pic.txt"),
        dir.file("sub"),
        dir.file(std::string(300, 'n')),
    };
    for (const std::string& path : cases) {
        // Emptied for each path, so that the comparison below proves exactly one message per
        // failure.
        messages.errors.clear();
        EXPECT_FALSE(WritePictureText(path)) << path;
        EXPECT_EQ(messages.errors, std::vector<std::string>{CreationMessage}) << path;
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"sub"});
}

TEST_F(WriterFile, ReadOnlyFileIsCreationFailure) {
    const std::string path = dir.file("ro.txt");
    WriteFileBytes(path, "old");
    ::chmod(path.c_str(), 0444);
    // Run without privileges because root is not held back by mode 0444. Replacing a file by
    // rename needs write permission on the directory alone, so the file's own mode has to be
    // respected separately.
    const int result = RunUnprivileged([&] {
        RecordingMessages childMessages;
        const bool written = WritePictureText(path);
        return !written && childMessages.errors == std::vector<std::string>{CreationMessage} ? 0
                                                                                             : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFileBytes(path), "old");
}

TEST_F(WriterFile, ReadOnlyDirectory) {
    const std::string existing = dir.file("mine.txt");
    WriteFileBytes(existing, "old");
    ::chmod(existing.c_str(), 0666);
    ::chmod(dir.path().c_str(), 0555);
    // A new file cannot be made there; an existing writable one is written in place.
    const int result = RunUnprivileged([&] {
        RecordingMessages childMessages;
        // The numbers tell the steps apart: 1 when the new file was not refused with exactly one
        // message, 2 when the existing file could not be written.
        if (WritePictureText(dir.file("new.txt")) || childMessages.errors.size() != 1)
            return 1;
        return WritePictureText(existing) ? 0 : 2;
    });
    ::chmod(dir.path().c_str(), 0777);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFileBytes(existing), expected);
    EXPECT_FALSE(fs::exists(dir.file("new.txt")));
}

TEST_F(WriterFile, FailurePartWayKeepsOldFile) {
    const std::string path = dir.file("pic.txt");
    const std::string old(300, 'o');
    WriteFileBytes(path, old);
    fillPicture();
    // The old file's 300 bytes are under the limit and the new text is far over it, so the error
    // comes after writing has begun.
    const int result = RunWithFileSizeLimit(1000, [&] {
        try {
            WritePictureText(path);
        } catch (const IoError& error) {
            return std::string(error.what()) == "File too large" ? 0 : 2;
        }
        // Reached when the save ended without raising an error.
        return 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(entries(), std::vector<std::string>{"pic.txt"});
}

TEST_F(WriterFile, FailurePartWayLeavesNoNewFile) {
    fillPicture();
    const std::string path = dir.file("new.txt");
    const int result = RunWithFileSizeLimit(1000, [&] {
        try {
            WritePictureText(path);
        } catch (const IoError&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(result, 0);
    // With no earlier file there is nothing to keep, so even a partly written one must be gone.
    EXPECT_TRUE(entries().empty());
}

// Writes to /dev/full fail with the error for a full disk, which tests that path without filling
// one.
TEST_F(WriterFile, FullDeviceRaisesIoError) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    try {
        WritePictureText("/dev/full");
        FAIL() << "no error raised";
    } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), "No space left on device");
    }
    // A save that renamed a finished file onto this path would have turned the device into a
    // regular file.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

} // namespace
