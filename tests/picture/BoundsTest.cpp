/*
 * Draws on the one picture the program shares and checks what the bounds functions find there.
 * FindContentBounds returns nothing; it leaves its answer in the global SelectionRect. Because
 * this state outlives a test, each test clears the picture before it draws.
 */
#include "picture/Bounds.h"

#include <functional>
#include <gtest/gtest.h>

#include "picture/Picture.h"

using namespace vellaro;

namespace {

struct BoundsCase {
    const char* name;
    // Kept as a function so that the drawing happens inside the test, after ClearPicture, and not
    // when the table is built.
    std::function<void()> draw; // on a cleared picture
    // Left, top, right, bottom, all inclusive. With no content the result is inverted, {80, 50,
    // -1, -1}.
    TCellRect bounds;
};

void PrintTo(const BoundsCase& c, std::ostream* out) {
    *out << c.name;
}

class ContentBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(ContentBounds, AreFound) {
    ClearPicture();
    // A rectangle no case expects, so a search that leaves the old selection in place fails.
    SelectionRect = TCellRect{7, 7, 7, 7};
    GetParam().draw();
    FindContentBounds();
    EXPECT_EQ(SelectionRect, GetParam().bounds);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ContentBounds,
    testing::Values(
        BoundsCase{"Cleared", [] {}, {80, 50, -1, -1}},
        BoundsCase{"OneLetter", [] { SetCell(10, 5, 0, 15, 'A'); }, {10, 5, 10, 5}},
        BoundsCase{"ColouredSpace", [] { SetCell(3, 3, 0, 4, ' '); }, {3, 3, 3, 3}},
        BoundsCase{"ForegroundOfSpaceIgnored", [] { SetCell(3, 3, 9, 15, ' '); }, {80, 50, -1, -1}},
        BoundsCase{"BottomRightSetsReference", [] { SetCell(79, 49, 0, 2, ' '); }, {0, 0, 79, 49}},
        BoundsCase{"ColouredBackgroundTrimmed",
                   [] {
                       // The bottom right cell is painted too, which makes colour 4 the reference:
                       // only the two cells set afterwards stand out.
                       for (int c = 0; c < PictureCols; ++c)
                           for (int r = 0; r < PictureRows; ++r)
                               SetCell(c, r, 0, 4, ' ');
                       SetCell(20, 30, 0, 4, '#');
                       SetCell(40, 10, 15, 15, ' ');
                   },
                   {20, 10, 40, 30}},
        BoundsCase{"Corners",
                   [] {
                       SetCell(0, 0, 0, 15, 'a');
                       SetCell(79, 48, 0, 15, 'b');
                   },
                   {0, 0, 79, 48}}),
    [](const testing::TestParamInfo<BoundsCase>& info) { return info.param.name; });

TEST(IsBlankArea, EmptyRectangleIsBlank) {
    ClearPicture();
    SetCell(5, 5, 0, 15, 'x');
    // Left beyond right holds no cell, though the x is in column 5.
    EXPECT_TRUE(IsBlankArea(6, 0, 5, 49));
    EXPECT_TRUE(IsBlankArea(0, 6, 79, 5));
    EXPECT_FALSE(IsBlankArea(5, 5, 5, 5));
    // Parts outside the picture are ignored; the rest ends just short of the x.
    EXPECT_TRUE(IsBlankArea(-10, -10, 4, 4));
    EXPECT_FALSE(IsBlankArea(-10, -10, 500, 500));
}

TEST(RowIndent, FindsFirstCharacter) {
    ClearPicture();
    SetCell(0, 2, 0, 3, ' ');
    SetCell(1, 2, 0, 9, ' ');
    SetCell(4, 2, 0, 15, 'x');
    SetCell(79, 7, 0, 15, 'e');
    SetCell(0, 9, 0, 15, 's');
    EXPECT_EQ(RowIndent(2), 4); // painted spaces before it do not count
    EXPECT_EQ(RowIndent(3), 0); // all spaces
    EXPECT_EQ(RowIndent(7), 79);
    // The same 0 as for a row without characters: the result does not tell the two apart.
    EXPECT_EQ(RowIndent(9), 0);
    EXPECT_EQ(RowIndent(50), 0); // below the picture
    EXPECT_EQ(RowIndent(100), 0);
    EXPECT_EQ(RowIndent(255), 0);
}

} // namespace
