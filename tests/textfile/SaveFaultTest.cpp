#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "picture/Picture.h"
#include "platform/IoError.h"
#include "settings/Settings.h"
#include "support/KillPartWay.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"
#include "textfile/ColorTextReader.h"
#include "textfile/ColorTextWriter.h"

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace {

TCellPicture filledPicture(std::uint8_t ch, std::uint8_t colorShift) {
    TCellPicture picture;
    for (int c = 0; c < PictureCols; ++c)
        for (int r = 0; r < PictureRows; ++r)
            picture[c][r] =
                TCharCell{std::uint8_t((c + colorShift) % 16), std::uint8_t(r % 16), ch};
    return picture;
}

// Where the saves below happen: the machine's temporary directory, or a small
// file system of the test's own.
class KilledSave : public testing::TestWithParam<std::optional<ScratchMount::Kind>> {};

std::string placeName(const testing::TestParamInfo<std::optional<ScratchMount::Kind>>& info) {
    return info.param ? KindName(*info.param) : "machine";
}

// A save killed at any moment leaves either the old or the new content, and
// nothing else that outlives the next save there: at most, from a kill in the
// instant between naming the new content and renaming it, a hidden file.
TEST_P(KilledSave, LeavesOldOrNewAndNothingElse) {
    TempDir machine;
    std::optional<ScratchMount> mount;
    if (GetParam()) {
        mount.emplace(*GetParam(), 16 << 20);
        if (!mount->mounted())
            GTEST_SKIP() << mount->why();
    }
    const std::string directory = mount ? mount->path() : machine.path();
    const std::string path = directory + "/pic.txt";
    const TCellRect whole{0, 0, PictureCols - 1, PictureRows - 1};
    const std::string textA = EncodePictureText(filledPicture('a', 0), whole);
    const std::string textB = EncodePictureText(filledPicture('b', 5), whole);
    std::mt19937 random(42);
    int sawA = 0, sawB = 0, hidden = 0;
    SelectionRect = whole;
    // The kills land anywhere in the first saves: up to three times what one
    // save takes here (each flushes the file and its directory, which costs
    // more on some file systems and busy machines), and at least 3 ms. Where
    // the machine is slower than that measure, the window doubles until kills
    // are seen to land after a finished save.
    Picture = filledPicture('a', 0);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(WritePictureText(path));
    const long saveMicros = long(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - started)
                                     .count());
    long window = std::max(3000L, 3 * saveMicros);
    for (int round = 0; round < 150 || (sawB == 0 && round < 600); ++round) {
        if (round > 0 && round % 50 == 0 && sawB == 0)
            window *= 2;
        WriteFileBytes(path, textA);
        int saves = 0;
        KillPartWay(
            [&] {
                Picture = filledPicture(saves % 2 ? 'a' : 'b', saves % 2 ? 0 : 5);
                ++saves;
                WritePictureText(path);
            },
            long(random() % window));
        const std::string now = ReadFileBytes(path);
        ASSERT_TRUE(now == textA || now == textB)
            << "round " << round << ": " << now.size() << " bytes";
        (now == textA ? sawA : sawB)++;
        for (const std::string& name : SavedEntries(directory)) {
            ASSERT_TRUE(name == "pic.txt" || name.starts_with(".~vellaro-"))
                << "round " << round << ": " << name;
            hidden += name.starts_with(".~vellaro-");
        }
    }
    // Both outcomes occurred, so the kills did land during saves.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
    Picture = filledPicture('c', 3);
    ASSERT_TRUE(WritePictureText(path));
    EXPECT_EQ(SavedEntries(directory), std::vector<std::string>{"pic.txt"})
        << hidden << " hidden files seen";
}

INSTANTIATE_TEST_SUITE_P(Places, KilledSave,
                         testing::Values(std::nullopt, ScratchMount::Kind::Tmpfs,
                                         ScratchMount::Kind::Ext4),
                         placeName);

// Every Play rewrites the play file in the start directory. The disk filling
// during one leaves the previous play's file whole and raises the error.
TEST(SaveFault, FullDiskKeepsThePreviousPlayFile) {
    TempDir dir;
    StartDir = dir.path();
    const std::string path = StartDir + "/~vellro.tmp";
    SelectionRect = TCellRect{0, 0, PictureCols - 1, PictureRows - 1};
    Picture = filledPicture('a', 0);
    ASSERT_TRUE(WritePictureText(path));
    const std::string previous = ReadFileBytes(path);
    Picture = filledPicture('b', 5);
    const std::string next = EncodePictureText(Picture, SelectionRect);

    const auto play = [&] {
        try {
            return WritePictureText(path) ? 0 : 1;
        } catch (const IoError& error) {
            return std::string(error.what()) == "File too large" ? 2 : 3;
        }
    };
    for (const long limit : PartWayLimits(next.size())) {
        EXPECT_EQ(RunWithFileSizeLimit(limit, play), 2) << limit;
        EXPECT_EQ(ReadFileBytes(path), previous) << limit;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
            << limit;
    }
    EXPECT_EQ(RunWithFileSizeLimit(long(next.size()), play), 0);
    EXPECT_EQ(ReadFileBytes(path), next);
}

// A 100 MB file loads in bounded memory and keeps its first 80 x 50 cells.
TEST(LoadFault, HugeFileLoadsInBoundedMemory) {
    TempDir dir;
    const std::string path = dir.file("huge.txt");
    {
        std::string line(199, 'x');
        line[0] = 'A';
        line += '\n';
        std::string block;
        for (int i = 0; i < 5000; ++i)
            block += line;
        FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(std::fwrite(block.data(), 1, block.size(), out), block.size());
        std::fclose(out);
    }
    // In a child, so that the peak memory measured is this load's alone.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        ReadPictureText(path);
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        const bool cells =
            Picture[0][49] == TCharCell{0, 15, 'A'} && Picture[79][0] == TCharCell{0, 15, 'x'};
        const long grownKb = after.ru_maxrss - before.ru_maxrss;
        ::_exit(!cells ? 1 : grownKb > 16 * 1024 ? 2 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: wrong cells, 2: memory grew with the file";
}

} // namespace
