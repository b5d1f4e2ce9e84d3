/*
 * Tests how a changed picture is kept as a text file in a folder under the start directory: its
 * name, what counts as stored, what is said on failure, and the bounds on number and size. The
 * fixture clears the global picture and marks it stored, so each test starts with nothing to keep
 * until it draws something. KeepPicture is given the fixed time Now, which makes the new file's
 * name predictable among the older ones that makeKept puts there.
 */
#include "textfile/KeptPictures.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "picture/Picture.h"
#include "support/TempDir.h"
#include "textfile/ColorTextWriter.h"

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace {

// 2027-01-01 02:03:04 UTC.
constexpr std::time_t Now = 1798768984;

class KeptPictures : public testing::Test {
protected:
    // The zone is set to UTC so that the names made from Now do not depend on the machine. The
    // mark comes after the clearing, so the blank picture is the one that counts as stored.
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        ClearPicture();
        MarkPictureStored();
    }

    std::string folder() const { return dir.file(KeptFolder); }
    // Iterating over a missing directory throws, so a folder not made yet is given as an empty
    // list.
    std::vector<std::string> kept() const {
        return fs::exists(folder()) ? EntriesOf(folder()) : std::vector<std::string>{};
    }
    // An own file of the folder, of size bytes (sparse: it costs no disk).
    void makeKept(const std::string& name, off_t size = 1) const {
        fs::create_directories(folder());
        const int fd = ::open((folder() + "/" + name).c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    }
    // Drawing another character in this one cell is enough to make the picture count as changed.
    static void draw(char ch) { SetCell(4, 2, 9, 15, std::uint8_t(ch)); }

    TempDir dir;
};

TEST_F(KeptPictures, NamesTellWhenAndTakeASuffixOnAClash) {
    EXPECT_EQ(KeptPictureName(Now), "2027-01-01_02-03-04.txt");
    EXPECT_EQ(KeptPictureName(Now, 2), "2027-01-01_02-03-04-2.txt");
    EXPECT_EQ(KeptPictureName(Now, 11), "2027-01-01_02-03-04-11.txt");
}

TEST_F(KeptPictures, AChangedPictureIsKeptWholeOnce) {
    draw('x');
    const auto path = KeepPicture(dir.path(), Now);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, folder() + "/2027-01-01_02-03-04.txt");
    EXPECT_EQ(ReadFileBytes(*path), EncodePictureText(Picture, TCellRect{0, 0, 79, 49}));
    EXPECT_EQ(ReadFileBytes(*path).size(), 50u * (80 + 2) + 4 + 2);
    // Kept, it counts as stored: the same picture is not kept again.
    EXPECT_FALSE(KeepPicture(dir.path(), Now));
    // A change in the same second takes the next name.
    draw('y');
    EXPECT_EQ(KeepPicture(dir.path(), Now), folder() + "/2027-01-01_02-03-04-2.txt");
    // "-2.txt" sorts before ".txt" because '-' comes before '.', so the list is not in order of
    // age.
    EXPECT_EQ(kept(),
              (std::vector<std::string>{"2027-01-01_02-03-04-2.txt", "2027-01-01_02-03-04.txt"}));
}

// Nothing to lose: an unchanged picture, or one without content in any
// colour, is not kept, and no folder is made for it.
TEST_F(KeptPictures, UnchangedOrBlankPicturesAreNotKept) {
    EXPECT_FALSE(KeepPicture(dir.path(), Now));
    for (int col = 0; col < PictureCols; ++col)
        for (int row = 0; row < PictureRows; ++row)
            SetCell(col, row, 14, 4, ' ');
    // Spaces in colour 14 on 4 differ from the cleared picture, so the refusal that follows is due
    // to the blank content, not to a lack of change.
    EXPECT_TRUE(PictureChangedSinceStored());
    EXPECT_FALSE(KeepPicture(dir.path(), Now));
    EXPECT_FALSE(fs::exists(folder()));
}

// A save counts only when the area written holds all the content.
TEST_F(KeptPictures, OnlyASaveOfAllTheContentCountsAsStored) {
    draw('x');
    SetCell(20, 30, 0, 15, 'z');
    // Both corners belong to the area: this one is the single cell at column 4, row 2, and leaves
    // out the 'z' at column 20, row 30. The second area reaches from one cell to the other.
    NotePictureSaved(TCellRect{4, 2, 4, 2});
    EXPECT_TRUE(PictureChangedSinceStored());
    NotePictureSaved(TCellRect{4, 2, 20, 30});
    EXPECT_FALSE(PictureChangedSinceStored());
}

// What cannot be kept is said on standard error; nothing is written
// elsewhere, nothing raises.
TEST_F(KeptPictures, FailuresGoToStandardError) {
    draw('x');
    const fs::path elsewhere = dir.file("elsewhere");
    fs::create_directory(elsewhere);
    // The order matters, as the cases share one directory: the second leaves a file in the
    // folder's place, which the third removes before it puts a link there.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string startDir;
        const char* said;
    } cases[] = {
        {"no start directory", [] {}, "", "there is no start directory"},
        {"folder is a file", [&] { WriteFileBytes(folder(), "x"); }, dir.path(),
         "it is not a directory"},
        {"folder is a link",
         [&] {
             fs::remove(folder());
             fs::create_directory_symlink(elsewhere, folder());
         },
         dir.path(), "it is not a directory"},
        {"start directory gone", [] {}, dir.file("gone"), "No such file or directory"},
    };
    for (const Case& c : cases) {
        c.prepare();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(KeepPicture(c.startDir, Now)) << c.what;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("vellaro: the picture was not kept"), std::string::npos) << c.what;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
        // A failed attempt must not mark the picture stored; the next case also needs it still
        // changed to have something to keep.
        EXPECT_TRUE(PictureChangedSinceStored()) << c.what;
    }
    // The link led here, so an empty directory shows that nothing was written through it.
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(KeptPictures, TheNewestHundredStay) {
    // The names rise with i, one minute apart: 0 to 59 fall on day 10 and 60 to 99 on day 11, so i
    // = 61 gives "2026-12-11_00-01-00.txt".
    for (int i = 0; i < 100; ++i)
        makeKept("2026-12-" + std::to_string(10 + i / 60) + "_00-" + (i % 60 < 10 ? "0" : "") +
                 std::to_string(i % 60) + "-00.txt");
    draw('x');
    ASSERT_TRUE(KeepPicture(dir.path(), Now));
    const std::vector<std::string> left = kept();
    EXPECT_EQ(left.size(), MaxKeptPictures);
    // The new picture makes 101 files, so just the one for i = 0, at minute 00, has to go.
    EXPECT_EQ(left.front(), "2026-12-10_00-01-00.txt"); // the oldest went
    EXPECT_EQ(left.back(), "2027-01-01_02-03-04.txt");
}

TEST_F(KeptPictures, AtMostSixteenMebibytesStay) {
    // Three files of 6 MiB make 18 MiB, over the bound of 16. Without the oldest, 12 MiB and the
    // small new picture remain.
    makeKept("2026-12-01_00-00-00.txt", 6 << 20);
    makeKept("2026-12-02_00-00-00.txt", 6 << 20);
    makeKept("2026-12-03_00-00-00.txt", 6 << 20);
    draw('x');
    ASSERT_TRUE(KeepPicture(dir.path(), Now));
    EXPECT_EQ(kept(),
              (std::vector<std::string>{"2026-12-02_00-00-00.txt", "2026-12-03_00-00-00.txt",
                                        "2027-01-01_02-03-04.txt"}));
}

// Within a second the suffixes say the order; what the program did not name
// is never counted nor removed.
TEST_F(KeptPictures, BoundsCountOnlyOwnFilesInTheirOrder) {
    // The first three are own names, from oldest to newest; sorted as text, "-10" would wrongly
    // come before "-2". A suffix of "-02" and an ending of ".txt~" are not forms the program
    // gives.
    for (const char* name :
         {"2026-01-01_00-00-00.txt", "2026-01-01_00-00-00-2.txt", "2026-01-01_00-00-00-10.txt",
          "notes.txt", "2026-01-01_00-00-00-02.txt", "2026-01-01_00-00-00.txt~"})
        makeKept(name);
    // A directory and a link with well-formed names and the oldest dates: they would be the first
    // to go if names alone decided.
    fs::create_directory(folder() + "/2025-01-01_00-00-00.txt");
    fs::create_symlink("notes.txt", folder() + "/2025-01-02_00-00-00.txt");
    // With room for two of the three own files, the one without a suffix goes.
    BoundKeptPictures(folder(), 2, MaxKeptBytes);
    EXPECT_EQ(kept(), (std::vector<std::string>{
                          "2025-01-01_00-00-00.txt", "2025-01-02_00-00-00.txt",
                          "2026-01-01_00-00-00-02.txt", "2026-01-01_00-00-00-10.txt",
                          "2026-01-01_00-00-00-2.txt", "2026-01-01_00-00-00.txt~", "notes.txt"}));
}

} // namespace
