/*
 * Tests the picture's basic operations: storing a cell, clearing, copying and clipping a
 * rectangle. They work on the globals Picture, UndoPicture and SelectionRect, which keep their
 * values from one test to the next, so the tests set up the cells they rely on.
 */
#include "picture/Picture.h"

#include <gtest/gtest.h>

using namespace vellaro;

namespace {

// What a cleared cell holds: foreground 0, background 15 and a space (32).
const TCharCell Blank{0, 15, 32};

TEST(SetCell, StoresInsideAndIgnoresOutside) {
    struct Case {
        int col, row;
        bool stored;
    };
    // The last valid column and row, the first ones past each edge, and the extremes of int.
    const Case cases[] = {
        // clang-format off
        {0, 0, true},  {79, 49, true}, {80, 0, false}, {0, 50, false},
        {-1, 3, false}, {0, -1, false}, {-2147483647 - 1, 0, false}, {2147483647, 2147483647, false},
        // clang-format on
    };
    for (const Case& c : cases) {
        ClearPicture();
        const TCellPicture before = Picture;
        SetCell(c.col, c.row, 9, 4, 'x');
        if (c.stored) {
            EXPECT_EQ(Picture[c.col][c.row], (TCharCell{9, 4, 'x'})) << c.col << "," << c.row;
            // Takes back the one expected change, so that the comparison below covers every other
            // cell too.
            Picture[c.col][c.row] = Blank;
        }
        EXPECT_EQ(Picture, before) << "other cells changed for " << c.col << "," << c.row;
    }
}

TEST(SetCell, IndexesByColumnThenRow) {
    ClearPicture();
    SetCell(3, 7, 1, 2, 'q');
    // Column-major storage: the cell lies 3 columns of 50 cells and 7 more in.
    const TCharCell* first = &Picture[0][0];
    // 3 * 50 + 7 is index 157; swapped indexes would put the cell elsewhere.
    EXPECT_EQ(first[3 * PictureRows + 7], (TCharCell{1, 2, 'q'}));
    const auto* bytes = reinterpret_cast<const unsigned char*>(first + 3 * PictureRows + 7);
    EXPECT_EQ(bytes[0], 1); // Fore
    EXPECT_EQ(bytes[1], 2); // Back
    EXPECT_EQ(bytes[2], 'q');
}

TEST(ClearPicture, BlanksPictureOnly) {
    // Marks the undo picture and the selection, to show that clearing leaves both alone.
    UndoPicture[5][5] = TCharCell{3, 3, 'u'};
    SelectionRect = TCellRect{1, 2, 3, 4};
    SetCell(10, 10, 9, 9, 'z');
    ClearPicture();
    for (const auto& column : Picture)
        for (const TCharCell& cell : column)
            ASSERT_EQ(cell, Blank);
    EXPECT_EQ(UndoPicture[5][5], (TCharCell{3, 3, 'u'}));
    EXPECT_EQ(SelectionRect, (TCellRect{1, 2, 3, 4}));
}

TEST(CopyPicture, CopiesBothWays) {
    ClearPicture();
    SetCell(0, 0, 1, 1, 'a');
    SetCell(79, 49, 2, 2, 'b');
    // The destination comes first.
    CopyPicture(UndoPicture, Picture);
    EXPECT_EQ(UndoPicture, Picture);
    // Without this the copy back could do nothing and still pass.
    ClearPicture();
    CopyPicture(Picture, UndoPicture);
    EXPECT_EQ(Picture[0][0], (TCharCell{1, 1, 'a'}));
    EXPECT_EQ(Picture[79][49], (TCharCell{2, 2, 'b'}));
}

TEST(ClipToPicture, KeepsThePartInThePicture) {
    struct Case {
        TCellRect rect, clipped;
    };
    // Left and top are only raised to 0, right and bottom only lowered to 79 and 49. So {90, 0,
    // 95, 10} becomes {90, 0, 79, 10}, whose left past right marks it empty.
    const std::int32_t Min = -2147483647 - 1, Max = 2147483647;
    // clang-format off
    const Case cases[] = {
        {{ 3,  4, 10, 20}, { 3,  4, 10, 20}}, // inside: as it is
        {{ 0,  0, 79, 49}, { 0,  0, 79, 49}},
        {{-5, -1, 90, 50}, { 0,  0, 79, 49}}, // over every edge
        {{Min, Min, Max, Max}, {0, 0, 79, 49}},
        {{70, 40, 85, 55}, {70, 40, 79, 49}},
        {{90,  0, 95, 10}, {90,  0, 79, 10}}, // right of the picture: empty
        {{ 0, -9, 10, -2}, { 0,  0, 10, -2}}, // above it: empty
        {{80, 50, -1, -1}, {80, 50, -1, -1}}, // empty stays empty
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ClipToPicture(c.rect), c.clipped) << c.rect;
}

} // namespace
