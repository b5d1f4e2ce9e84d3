/*
 * Feeds short hand-written byte strings to ImportAnsi and compares the whole resulting window with
 * the expected cells, so a stray cell fails a case as surely as a wrong one. The table of
 * sequences runs at offset zero through one parameterised test. Two separate tests cover what that
 * table leaves out: a trailing SAUCE record, and a window moved over a picture larger than itself
 * together with the counts the import returns.
 */
#include "import/AnsiImport.h"

#include <gtest/gtest.h>

#include "ExpectedCells.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

// What ExpectCells demands of a cell that no run names. Colour codes and cursor moves alone must
// leave such cells like this; only text paints.
const TCharCell BlankOnBlack{Silver, Black, ' '};
// A std::string, so that + joins it to literals. Keeping it apart also ends the hex escape:
// written in one literal, \x1b followed by "7E" would be read as a single longer escape.
const std::string E = "\x1b";

struct AnsiCase {
    const char* name;
    std::string bytes;
    // Cells that differ from the blank, by column and row from zero, while the sequences count
    // from one: ESC[2;5H puts Y at {4, 1}. Overwritten text is listed as it ends up: in "cursor
    // back, forward, position" C replaces A, then Z replaces C, which leaves "ZB".
    std::vector<Run> runs;
};

// GoogleTest finds this overload by the argument's type and prints the case's name where it would
// otherwise dump the object's bytes.
void PrintTo(const AnsiCase& c, std::ostream* out) {
    *out << c.name;
}

class AnsiImport : public testing::TestWithParam<AnsiCase> {};

TEST_P(AnsiImport, PlacesCells) {
    const AnsiCase& c = GetParam();
    // The empty braces leave the window's offset at zero, so columns and rows of the runs are
    // those of the picture itself.
    ExpectCells(ImportAnsi(BytesOf(c.bytes), {}).cells, c.runs, BlankOnBlack);
}

// Fills a row of the default width exactly. In the wrapping case the cursor is on the next row as
// soon as the 80th character is placed: the second Wide80 fills row 2 and moves to row 3, CR LF
// moves on to row 4, and y lands there with row 3 left blank.
const std::string Wide80(80, 'w');

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sequences, AnsiImport, testing::Values(
    AnsiCase{"text starts silver on black", "Hi", {{0, 0, "Hi", Silver, Black}}},
    AnsiCase{"basic colours and reset", E + "[31mA" + E + "[42mB" + E + "[0mC" + E + "[mD",
             {{0, 0, "A", Maroon, Black}, {1, 0, "B", Maroon, Green}, {2, 0, "CD", Silver, Black}}},
    AnsiCase{"bold brightens, 22 ends it", E + "[1;34mA" + E + "[22mB",
             {{0, 0, "A", Blue, Black}, {1, 0, "B", Navy, Black}}},
    AnsiCase{"bright colours 90-97 and 100-107", E + "[93;104mA" + E + "[1;90mB",
             {{0, 0, "A", Yellow, Blue}, {1, 0, "B", Grey, Blue}}},
    AnsiCase{"blink brightens nothing without iCE", E + "[5;41mA" + E + "[25mB",
             {{0, 0, "AB", Silver, Maroon}}},
    AnsiCase{"reverse swaps, 27 ends it", E + "[7;32;45mA" + E + "[27mB",
             {{0, 0, "A", Purple, Green}, {1, 0, "B", Green, Purple}}},
    AnsiCase{"reverse of a bold colour", E + "[1;7;31mA", {{0, 0, "A", Black, Red}}},
    AnsiCase{"39 and 49 restore the defaults", E + "[31;44mA" + E + "[39mB" + E + "[49mC",
             {{0, 0, "A", Maroon, Navy}, {1, 0, "B", Silver, Navy}, {2, 0, "C", Silver, Black}}},
    AnsiCase{"256 colours and RGB, nearest of 16",
             E + "[38;5;196;48;2;0;0;128mA" + E + "[38;5;3;48;5;208mB" + E + "[38;2;250;250;250mC",
             {{0, 0, "A", Red, Navy}, {1, 0, "B", Olive, Yellow}, {2, 0, "C", White, Yellow}}},
    AnsiCase{"an extended colour is not brightened by bold", E + "[1;38;5;1mA",
             {{0, 0, "A", Maroon, Black}}},
    AnsiCase{"a 38 without its colour ends the rendition", E + "[38;31mA" + E + "[38;5mB",
             {{0, 0, "AB", Silver, Black}}},
    AnsiCase{"cursor back, forward, position", "AB" + E + "[2DC" + E + "[3CX" + E + "[2;5HY" +
                 E + "[HZ",
             {{0, 0, "ZB", Silver, Black}, {4, 0, "X", Silver, Black}, {4, 1, "Y", Silver, Black}}},
    AnsiCase{"cursor down and up, f like H", E + "[3BA" + E + "[2AB" + E + "[1;10fC",
             {{0, 3, "A", Silver, Black}, {1, 1, "B", Silver, Black}, {9, 0, "C", Silver, Black}}},
    AnsiCase{"movement stops at the edges", E + "[5AA" + E + "[9DB" + E + "[200CC",
             {{0, 0, "B", Silver, Black}, {79, 0, "C", Silver, Black}}},
    AnsiCase{"save and restore", "A" + E + "[sB" + E + "[3;3HC" + E + "[uD",
             {{0, 0, "AD", Silver, Black}, {2, 2, "C", Silver, Black}}},
    AnsiCase{"CR, LF, TAB, BS", "ab\rc\n\tX\bY",
             {{0, 0, "cb", Silver, Black}, {8, 1, "Y", Silver, Black}}},
    AnsiCase{"colours carry over lines", E + "[32mA\r\nB",
             {{0, 0, "A", Green, Black}, {0, 1, "B", Green, Black}}},
    AnsiCase{"text wraps at the width at once", Wide80 + "x\r\n" + Wide80 + "\r\ny",
             {{0, 0, Wide80, Silver, Black}, {0, 1, "x", Silver, Black},
              {0, 2, Wide80, Silver, Black}, {0, 4, "y", Silver, Black}}},
    AnsiCase{"^Z ends the text", "A\x1a" "B", {{0, 0, "A", Silver, Black}}},
    AnsiCase{"unknown sequences are skipped whole",
             E + "[2JA" + E + "[?7hB" + E + "[1;2;3xC" + E + "(BD" + E + "7E" + E + "[0 qF",
             {{0, 0, "ABCDEF", Silver, Black}}},
    AnsiCase{"a sequence cut short shows nothing of it", "A" + E + "[3\nB" + E + "[12",
             {{0, 0, "A", Silver, Black}, {0, 1, "B", Silver, Black}}},
    AnsiCase{"a lone ESC at the end", "A" + E, {{0, 0, "A", Silver, Black}}},
    AnsiCase{"code page 437 letters and signs kept exactly", "\x82\x9c\xf8\xf1\xfd\xfa\xab\xe1\xa8\xad\xe6\xf6\xff",
             {{0, 0, "\xe9\xa3\xb0\xb1\xb2\xb7\xbd\xdf\xbf\xa1\xb5\xf7\xa0", Silver, Black}}},
    AnsiCase{"box drawing as + - |", "\xc9\xcd\xbb\xba\xc4\xb3\xc5\xda",
             {{0, 0, "+-+|-|++", Silver, Black}}},
    AnsiCase{"symbols by their look-alikes or ?", "\x10\x1e\xf0\xe3\x0b",
             {{0, 0, ">^=n?", Silver, Black}}},
    AnsiCase{"blocks as spaces of the colour covering half or more",
             E + "[32;41m\xdb\xdc\xdf\xdd\xde\xb0\xb1\xb2",
             {{0, 0, "     ", Green, Green}, {5, 0, " ", Green, Maroon}, {6, 0, "  ", Green, Green}}},
    AnsiCase{"a huge movement saturates and shows nothing", E + "[99999999999999BA" + E + "[HB",
             {{0, 0, "B", Silver, Black}}}
));
// clang-format on

std::string sauceRecord(std::uint16_t width, bool ice, std::uint8_t comments) {
    // A SAUCE record is 128 bytes at the very end of the data; fields not set below stay zero.
    std::string record(128, '\0');
    record.replace(0, 7, "SAUCE00");
    record[94] = 1; // character data
    record[95] = 1; // ANSI
    // The width is stored low byte first: 40 becomes 0x28, 0x00.
    record[96] = char(width & 0xFF);
    record[97] = char(width >> 8);
    // Counts the 64-byte comment lines that stand before the record, not their bytes.
    record[104] = char(comments);
    record[105] = ice ? 1 : 0;
    return record;
}

// The record's width wraps the text, its iCE flag turns blink into bright
// backgrounds, and neither it nor its comments nor the ^Z before them show.
TEST(AnsiImportSauce, WidthAndIceColours) {
    // One comment line, matching the count of 1 given to sauceRecord: five bytes of mark and 64 of
    // text.
    const std::string comment = "COMNT" + std::string(64, 'c');
    // Row 0 takes A, B, C and 37 of the 38 x; the last x wraps to row 1 with yz. Reverse swaps the
    // colours after both are brightened: bold makes 33 Yellow, blink makes the 44 still in force
    // Blue, and C shows Blue on Yellow.
    const std::string art = E + "[5;44mAB" + E + "[1;5;7;33mC" + std::string(38, 'x') + "yz";
    const ImportResult ice =
        ImportAnsi(BytesOf(art + "\x1a" + comment + sauceRecord(40, true, 1)), {});
    ExpectCells(ice.cells,
                {{0, 0, "AB", Silver, Blue},
                 {2, 0, "C" + std::string(37, 'x'), Blue, Yellow},
                 {0, 1, "xyz", Blue, Yellow}},
                BlankOnBlack);
    EXPECT_EQ(ice.width, 40);
    EXPECT_EQ(ice.height, 2);

    // Without iCE, blink leaves the backgrounds dark; without the ^Z the
    // record is still not text.
    const ImportResult plain =
        ImportAnsi(BytesOf("AB" + E + "[5;44mC" + sauceRecord(0, false, 0)), {});
    // Width 0 in the record is no width to wrap at; all three characters stay on row 0.
    ExpectCells(plain.cells, {{0, 0, "AB", Silver, Black}, {2, 0, "C", Silver, Navy}},
                BlankOnBlack);
}

// A window into a larger picture; the counts of what was approximated.
TEST(AnsiImportWindow, OffsetAndCounts) {
    // The block goes to column 2, row 1. Column 100 is held at the last one, so Z lands at column
    // 79, row 59, and wraps the cursor; the last byte then falls on column 0, row 60, outside a
    // window at offset zero but still counted.
    const std::string art = E + "[2;3H\xdb" + E + "[60;100H" + E + "[38;5;208mZ\xe3";
    const ImportResult whole = ImportAnsi(BytesOf(art), {});
    EXPECT_EQ(whole.width, 80);  // the width holds the cursor
    EXPECT_EQ(whole.height, 61); // the stand-in wrapped to row 60
    EXPECT_EQ(whole.blocks, 1);
    EXPECT_EQ(whole.standIns, 1);
    // Two characters are drawn in colour 208, yet it counts once.
    EXPECT_EQ(whole.nearestColors, 1);
    // Cells are indexed by column, then row. The parentheses keep the macro from splitting the
    // braces at their commas.
    EXPECT_EQ(whole.cells[2][1], (TCharCell{Silver, Silver, ' '}));

    const ImportResult window = ImportAnsi(BytesOf(art), {2, 20});
    ExpectCells(window.cells, {{77, 39, "Z", Yellow, Black}}, BlankOnBlack);
}

} // namespace
