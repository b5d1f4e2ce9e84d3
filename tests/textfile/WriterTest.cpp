/*
 * Encodes rectangles of a picture and compares the result byte for byte. A table places a few
 * cells on a cleared picture and gives the exact text for one rectangle; two further tests take a
 * blank picture, once with its computed bounds and once whole. The expected strings fix when a
 * short code, a full code or a bare reset is written, which the reader depends on.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "picture/Bounds.h"
#include "picture/Picture.h"
#include "textfile/ColorTextWriter.h"

using namespace vellaro;

namespace {

struct Placed {
    int col, row;
    // Palette indices, which differ from the numbers in the text: 9 is written as 04, 15 as 00 and
    // 0 as 01.
    std::uint8_t fore, back, ch;
};

struct WriterCase {
    const char* name;
    std::vector<Placed> cells; // on a cleared picture
    // Left, top, right, bottom, with both ends included. It may reach outside the picture or be
    // reversed.
    TCellRect rect;
    std::string expected;
};

const std::string C = "\x03";

void PrintTo(const WriterCase& c, std::ostream* out) {
    *out << c.name;
}

class Writer : public testing::TestWithParam<WriterCase> {};

TEST_P(Writer, EncodesRectangle) {
    // Picture is global, so cells from the previous case would otherwise remain.
    ClearPicture();
    for (const Placed& p : GetParam().cells)
        SetCell(p.col, p.row, p.fore, p.back, p.ch);
    EXPECT_EQ(EncodePictureText(Picture, GetParam().rect), GetParam().expected);
}

// A code is lengthened where the next character could be read as part of it. Returning to black on
// white takes a bare \x03 before k, but before 7 it becomes 01,00, or the 7 would be taken as a
// colour. A comma after 04 likewise forces 04,00, while a digit there is harmless because two
// digits are the most a foreground takes. Rows and columns outside the picture are skipped: rows
// 48 to 100 give two lines. Reversed columns still give one empty line per row.
INSTANTIATE_TEST_SUITE_P(
    Cases, Writer,
    testing::Values(
        // clang-format off
        WriterCase{"EmptyRectangle", {}, {80, 50, -1, -1}, ""},
        WriterCase{"PlainRow", {{0, 0, 0, 15, 'a'}, {1, 0, 0, 15, 'b'}, {2, 0, 0, 15, 'c'}},
                   {0, 0, 2, 0}, "abc\r\n"},
        WriterCase{"ForegroundOnlyUsesShortForm",
                   {{0, 0, 9, 15, 'a'}, {1, 0, 12, 15, 'b'}}, {0, 0, 1, 0},
                   C + "04a" + C + "12b\r\n"},
        WriterCase{"BackgroundThenReset", {{0, 0, 15, 0, 'w'}, {1, 0, 0, 15, 'k'}}, {0, 0, 1, 0},
                   C + "00,01w" + C + "k\r\n"},
        WriterCase{"ForegroundChangeOnSameBackground",
                   {{0, 0, 15, 0, 'w'}, {1, 0, 11, 0, 'y'}}, {0, 0, 1, 0},
                   C + "00,01w" + C + "08y\r\n"},
        WriterCase{"BackgroundChangeWritesFullFormEvenWithSameForeground",
                   {{0, 0, 9, 4, 'a'}, {1, 0, 9, 2, 'b'}}, {0, 0, 1, 0},
                   C + "04,02a" + C + "04,03b\r\n"},
        WriterCase{"EveryLineStartsBlackOnWhite", {{0, 0, 9, 15, 'a'}, {0, 1, 9, 15, 'b'}},
                   {0, 0, 0, 1}, C + "04a\r\n" + C + "04b\r\n"},
        WriterCase{"SilverAndWhiteNumbers", {{0, 0, 7, 15, 's'}, {1, 0, 15, 7, 't'}}, {0, 0, 1, 0},
                   C + "15s" + C + "00,15t\r\n"},
        WriterCase{"NothingTrimmed", {{1, 0, 0, 15, 'x'}}, {0, 0, 3, 1}, " x  \r\n    \r\n"},
        WriterCase{"ControlBytesWrittenRaw", {{0, 0, 0, 15, 3}, {1, 0, 0, 15, 10}}, {0, 0, 1, 0},
                   C + "\n\r\n"},
        WriterCase{"ReversedColumnsGiveEmptyLines", {{0, 0, 0, 15, 'x'}}, {5, 0, 4, 2},
                   "\r\n\r\n\r\n"},
        WriterCase{"DigitAfterResetGetsFullForm", {{0, 0, 15, 0, 'w'}, {1, 0, 0, 15, '7'}},
                   {0, 0, 1, 0}, C + "00,01w" + C + "01,007\r\n"},
        WriterCase{"CommaAfterShortCodeGetsFullForm",
                   {{0, 0, 9, 15, ','}, {1, 0, 0, 15, '5'}}, {0, 0, 1, 0},
                   C + "04,00," + C + "015\r\n"},
        WriterCase{"DigitAfterShortCodeStaysShort", {{0, 0, 9, 15, '5'}}, {0, 0, 0, 0},
                   C + "045\r\n"},
        WriterCase{"RowsOutsideSkipped", {{0, 49, 0, 15, 'z'}}, {0, 48, 0, 100}, " \r\nz\r\n"},
        WriterCase{"ColumnsOutsideSkipped", {{0, 0, 0, 15, 'a'}, {79, 0, 0, 15, 'z'}},
                   {-1, -1, 80, 0}, "a" + std::string(78, ' ') + "z\r\n"},
        WriterCase{"LoadedSelectionWritesNothing", {{0, 0, 0, 15, 'a'}}, {0, 100, 5, 100}, ""}),
    // clang-format on
    [](const testing::TestParamInfo<WriterCase>& info) { return info.param.name; });

TEST(Writer, AllBlankPictureBoundsGiveNoBytes) {
    ClearPicture();
    // Leaves its result in SelectionRect, which the next line encodes, so it has to come first.
    FindContentBounds();
    EXPECT_EQ(EncodePictureText(Picture, SelectionRect), "");
}

TEST(Writer, FullPictureHasEveryRow) {
    ClearPicture();
    const std::string text = EncodePictureText(Picture, {0, 0, 79, 49});
    // 50 rows of 80 spaces plus CR and LF; black on white needs no codes, so the total is 4100
    // bytes.
    EXPECT_EQ(text.size(), 50u * 82u);
}

} // namespace
