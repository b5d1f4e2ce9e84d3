/*
 * Tests reading a picture file into the global Picture: how the name chooses the mode, what a
 * failure leaves alone, and how split codes, FIFOs and overlong files are read. The fixture sets
 * one cell and a known SelectionRect and keeps a copy of the picture, so that a failed read can be
 * shown to have changed neither. Cells are checked as Picture[column][row], with foreground,
 * background and character.
 */
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "picture/Picture.h"
#include "platform/IoError.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"
#include "textfile/ColorTextReader.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

// The name must end in ".ans" in lower case, within its last component. '/', '\\' and ':' each
// start a new component, so "a:b.ans" counts and "pics.ans:x" does not.
TEST(IsAnsiFileName, FollowsExtensionRule) {
    struct Case {
        const char* name;
        bool ansi;
    };
    const Case cases[] = {
        // clang-format off
        {"x.ans", true},        {"dir/x.ans", true},     {"x.ANS", false},
        {"x.ansi", false},      {"x.ans.txt", false},    {"x.txt.ans", true},
        {".ans", true},         {"intro", false},        {"pics.ans/intro", false},
        {"C:x.ans", true},      {"pics.ans\\x", false},  {"a:b.ans", true},
        {"pics.ans:x", false},  {"", false},
        // clang-format on
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAnsiFileName(c.name), c.ansi) << c.name;
}

class ReaderFile : public testing::Test {
protected:
    // The 'k' keeps the picture from being blank, so a read that cleared it before failing would
    // be noticed.
    void SetUp() override {
        ClearPicture();
        SetCell(2, 2, 9, 4, 'k');
        before = Picture;
        SelectionRect = TCellRect{1, 2, 3, 4};
    }

    void expectUnchanged() {
        EXPECT_EQ(Picture, before);
        EXPECT_EQ(SelectionRect, (TCellRect{1, 2, 3, 4}));
    }

    TempDir dir;
    TCellPicture before;
};

TEST_F(ReaderFile, ModeFollowsName) {
    // The literal is split because a hex escape takes every hex digit that follows: "4A" would
    // become part of it.
    const std::string bytes = "\x03"
                              "4A\nB";
    for (const char* name : {"x.ans", "x.txt", "X.ANS"}) {
        WriteFileBytes(dir.file(name), bytes);
        ReadPictureText(dir.file(name));
        const bool ansi = std::string(name) == "x.ans";
        // Code 4 gives colour 9. In an .ans file the background starts as 0 and the 9 lasts into
        // the next line; otherwise the background is 15 and 'B' is back to 0.
        EXPECT_EQ(Picture[0][0], (TCharCell{9, std::uint8_t(ansi ? 0 : 15), 'A'})) << name;
        EXPECT_EQ(Picture[0][1],
                  (TCharCell{std::uint8_t(ansi ? 9 : 0), std::uint8_t(ansi ? 0 : 15), 'B'}))
            << name;
        // The fixture's 'k' was here: a read replaces the whole picture, not just the cells the
        // file names.
        EXPECT_EQ(Picture[2][2], (TCharCell{0, 15, ' '})) << name;
        // The columns 1 and 3 stay, while both rows become 100, below the picture's last row, 49.
        EXPECT_EQ(SelectionRect, (TCellRect{1, 100, 3, 100}));
    }
}

TEST_F(ReaderFile, MissingFileChangesNothing) {
    try {
        ReadPictureText(dir.file("absent"));
        FAIL() << "no error raised";
    } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), "No such file or directory");
    }
    expectUnchanged();
}

TEST_F(ReaderFile, DirectoryChangesNothing) {
    EXPECT_THROW(ReadPictureText(dir.path()), IoError);
    expectUnchanged();
}

TEST_F(ReaderFile, UnreadableFileChangesNothing) {
    const std::string path = dir.file("secret");
    WriteFileBytes(path, "abc");
    ::chmod(path.c_str(), 0200);
    // Mode 0200 forbids reading even to the owner, but root would read the file all the same,
    // hence the child. The picture is compared inside it, since the parent would not see changes
    // made there. 1 means no error, 2 another message, 3 changed globals.
    const int result = RunUnprivileged([&] {
        try {
            ReadPictureText(path);
        } catch (const IoError& error) {
            if (std::string(error.what()) != "Permission denied")
                return 2;
            return Picture == before && SelectionRect == TCellRect{1, 2, 3, 4} ? 0 : 3;
        }
        return 1;
    });
    EXPECT_EQ(result, 0);
}

// After 65534 carriage returns and the code's first byte, '1' is byte 65536, the last of the
// block, and '2' opens the next. Losing either digit would give 'y' another colour than 12.
TEST_F(ReaderFile, CodeAcrossReadBlocks) {
    // Carriage returns take no cell: the code's digits fall on both sides of
    // the first 64 KiB block.
    std::string bytes = std::string(65534, '\r') + "\x03"
                                                   "12y\n";
    // These rows are wider than 80 columns and far more than 50, so the cells checked at the right
    // edge also show that the excess does not wrap or overwrite.
    for (int row = 1; row < 3000; ++row)
        bytes += std::string(100, 'x') + "\n";
    WriteFileBytes(dir.file("big.txt"), bytes);
    ReadPictureText(dir.file("big.txt"));
    EXPECT_EQ(Picture[0][0], (TCharCell{12, 15, 'y'}));
    EXPECT_EQ(Picture[1][0], (TCharCell{0, 15, ' '}));
    EXPECT_EQ(Picture[79][1], (TCharCell{0, 15, 'x'}));
    EXPECT_EQ(Picture[79][49], (TCharCell{0, 15, 'x'}));
}

// A FIFO is read to its real end, however slowly its writer writes; without a
// writer it gives an empty picture at once instead of waiting for one.
TEST_F(ReaderFile, FifoIsReadToItsEnd) {
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    ReadPictureText(fifo);
    EXPECT_EQ(Picture, TCellPicture{});

    // Held open for writing before the reader comes, as a shell pipeline does.
    const int writeEnd = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writeEnd, 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // The pauses part the colour code from its digit, so the reader meets an empty pipe in the
        // middle of a code and must wait for more.
        for (const char* part : {"\x03", "4A", "B", "\nC"}) {
            ::usleep(50000);
            if (::write(writeEnd, part, std::strlen(part)) < 0)
                ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(writeEnd);
    // The parent has closed its own write end by now; otherwise the FIFO would not end when the
    // child exits, and this read would wait for ever.
    ReadPictureText(fifo);
    ::waitpid(writer, nullptr, 0);
    EXPECT_EQ(Picture[0][0], (TCharCell{9, 15, 'A'}));
    EXPECT_EQ(Picture[1][0], (TCharCell{9, 15, 'B'}));
    EXPECT_EQ(Picture[0][1], (TCharCell{0, 15, 'C'}));
}

// The bytes this process has read through read() and its kin so far.
std::int64_t bytesReadSoFar() {
    // Each line is a name with its colon and a number, so the key read is "rchar:". It counts
    // bytes from the page cache too, so a cached file does not hide reads.
    std::ifstream io("/proc/self/io");
    std::string key;
    std::int64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    ADD_FAILURE() << "no rchar in /proc/self/io";
    return 0;
}

TEST_F(ReaderFile, ReadsNothingPastTheLastRow) {
    // 16 MiB of rows after the picture's 50: the reader stops within the
    // block that holds the 50th line feed.
    std::string bytes;
    for (int row = 0; row < 50; ++row)
        bytes += std::string(1, '\x03') + "04,12" + std::string(79, char('A' + row % 26)) + "\r\n";
    const std::string after = std::string(100, 'x') + "\r\n";
    for (std::size_t size = 0; size < 16 << 20; size += after.size())
        bytes += after;
    WriteFileBytes(dir.file("tall.txt"), bytes);

    // Each of the 50 rows takes 87 bytes, 4350 in all, well within the first 64 KiB block. The
    // limit of two blocks leaves room for reading /proc/self/io itself.
    const std::int64_t before = bytesReadSoFar();
    ReadPictureText(dir.file("tall.txt"));
    EXPECT_LE(bytesReadSoFar() - before, 2 * 64 * 1024);
    // Row 49 has the letter 'A' + 49 % 26, that is 'A' + 23 = 'X'. Its 79 characters end at column
    // 78, so column 79 stays blank.
    EXPECT_EQ(Picture[78][49], (TCharCell{9, 12, 'X'}));
    EXPECT_EQ(Picture[79][49], (TCharCell{0, 15, ' '}));
}

} // namespace
