/*
 * Feeds short byte strings to ReadPictureBytes and compares the whole picture it leaves with one
 * built from a list of coloured runs. One table for plain colour text and one for ANSI mode drive
 * the same test body. Expected pictures start out blank, so a cell placed by mistake fails just as
 * a missing one does. The last two tests look at the globals beside the picture, the selection and
 * the undo picture. Since all of this is shared state, a test sets up what it depends on before it
 * reads.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "picture/Picture.h"
#include "textfile/ColorTextReader.h"

using namespace vellaro;

namespace {

// Consecutive cells of one row, from col, holding text in one pair of colours.
struct Run {
    // Zero-based. The run has to fit in its row, since expectedPicture indexes the picture without
    // checking bounds.
    int col, row;
    std::string text;
    // Palette indices, not the numbers written in the text: code 4 is expected as 9, code 1 as 0
    // and code 0 as 15.
    std::uint8_t fore, back;
};

struct ReaderCase {
    // Becomes the end of the test's name through the lambda that closes each table, so it may hold
    // only letters, digits and underscores and must be unique within its table.
    const char* name;
    // Holds zero bytes in some cases; those pass an explicit length or count, because a plain
    // literal would be cut at the zero.
    std::string bytes;
    bool ansi;
    std::vector<Run> runs; // every other cell stays a black-on-white space
};

// Palette indices used below.
constexpr std::uint8_t Black = 0, Green = 2, Navy = 4, Silver = 7, Red = 9, Blue = 12, Aqua = 14,
                       White = 15;

// Kept apart from the text that follows because a hex escape takes in all the hex digits after it:
// written in one literal, byte 3 followed by 4A would become a single escape.
const std::string C = "\x03";
const std::string E = "\x1b";

// Blank cells are black on white in both modes, even though ANSI text itself starts silver on
// black.
TCellPicture expectedPicture(const std::vector<Run>& runs) {
    TCellPicture picture;
    // The first index is the column and the second the row, so each pass blanks one column from
    // top to bottom.
    for (auto& column : picture)
        column.fill(TCharCell{0, 15, 32});
    for (const Run& run : runs)
        for (std::size_t i = 0; i < run.text.size(); ++i)
            picture[run.col + i][run.row] =
                TCharCell{run.fore, run.back, static_cast<std::uint8_t>(run.text[i])};
    return picture;
}

// googletest finds this through the argument's namespace and prints the name in failure messages
// instead of a dump of the struct's bytes.
void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.name;
}

class Reader : public testing::TestWithParam<ReaderCase> {};

// Uses EXPECT for the cells, so that one failing case lists all its wrong cells and a shifted or
// recoloured run can be recognised.
TEST_P(Reader, PlacesCells) {
    const ReaderCase& c = GetParam();
    SetCell(40, 40, 3, 3, '?'); // the reader starts from a cleared picture
    ReadPictureBytes({reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()},
                     c.ansi);
    const TCellPicture expected = expectedPicture(c.runs);
    for (int row = 0; row < PictureRows; ++row)
        for (int col = 0; col < PictureCols; ++col)
            EXPECT_EQ(Picture[col][row], expected[col][row]) << "cell " << col << "," << row;
}

// A code takes effect at the next placed character, not where it stands. In PendingCodeCrossesLine
// the 4 is still unused at the line break, so B comes out red; in LineResetsColours A has used it,
// and the line feed puts B back to black on white. A foreground takes at most two digits, so 123
// is colour 12 and the text 3. A whole code ends after five characters: of 4,1234 the last 4 is
// text.
INSTANTIATE_TEST_SUITE_P(
    Irc, Reader,
    testing::Values(
        // clang-format off
        ReaderCase{"Empty", "", false, {}},
        ReaderCase{"PlainLines", "ab\r\ncd\r\n", false, {{0, 0, "ab", Black, White}, {0, 1, "cd", Black, White}}},
        ReaderCase{"OneDigitCode", C + "4A", false, {{0, 0, "A", Red, White}}},
        ReaderCase{"TwoDigitCodeThenDigitText", C + "123", false, {{0, 0, "3", Blue, White}}},
        ReaderCase{"FullCode", C + "04,01x", false, {{0, 0, "x", Red, Black}}},
        ReaderCase{"FiveCharacterCodeEnds", C + "4,1234", false, {{0, 0, "4", Red, Aqua}}},
        ReaderCase{"SecondCommaIsText", C + "4,2,x", false, {{0, 0, ",x", Red, Navy}}},
        ReaderCase{"CommaWithoutDigitIsText", C + "4,x", false, {{0, 0, ",x", Red, White}}},
        ReaderCase{"BareCodeResets", C + "4a" + C + "b", false,
                   {{0, 0, "a", Red, White}, {1, 0, "b", Black, White}}},
        ReaderCase{"CodeThenLetterResets", C + "04,01a" + C + "Zb", false,
                   {{0, 0, "a", Red, Black}, {1, 0, "Zb", Black, White}}},
        ReaderCase{"ForegroundOnlyKeepsBackground", C + "04,01a" + C + "08b", false,
                   {{0, 0, "a", Red, Black}, {1, 0, "b", 11, Black}}},
        ReaderCase{"CommaOutsideCode", "a,b", false, {{0, 0, "a,b", Black, White}}},
        ReaderCase{"DigitAfterBareCodeIsCode", C + "00,01w" + C + "7", false,
                   {{0, 0, "w", White, Black}}},
        ReaderCase{"PendingCodeCrossesLine", C + "4\r\nB", false, {{0, 1, "B", Red, White}}},
        ReaderCase{"LineResetsColours", C + "4A\nB", false,
                   {{0, 0, "A", Red, White}, {0, 1, "B", Black, White}}},
        ReaderCase{"ControlBytesTakeNoCell", "a\tb\rc", false, {{0, 0, "abc", Black, White}}},
        ReaderCase{"ZeroByteEnds", std::string("a\0b", 3), false, {{0, 0, "a", Black, White}}},
        ReaderCase{"HighBytesPlaced", "\xe9\xff", false, {{0, 0, "\xe9\xff", Black, White}}},
        ReaderCase{"EscapeIgnoredInIrc", E + "[31mA", false, {{0, 0, "[31mA", Black, White}}},
        ReaderCase{"LongLineKeepsFirst80", std::string(85, 'x') + "\ny", false,
                   {{0, 0, std::string(80, 'x'), Black, White}, {0, 1, "y", Black, White}}},
        ReaderCase{"RowsPast50Dropped", std::string(55, '\n') + "z", false, {}},
        ReaderCase{"EscapeLfInIrc", "A" + E + "\nB", false,
                   {{0, 0, "A", Black, White}, {0, 1, "B", Black, White}}}),
    // clang-format on
    [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

// Line feeds keep the colours here, and escape sequences are not interpreted: ESC vanishes and
// [31mA is shown as text. Digits after an ESC are dropped when something follows them, so A, ESC,
// 5, B gives AB, but at the end of the input the last byte is kept and A, ESC, 5 gives A5. A line
// feed right after ESC is swallowed too, which leaves B on the same row as A.
INSTANTIATE_TEST_SUITE_P(
    Ansi, Reader,
    testing::Values(
        // clang-format off
        ReaderCase{"StartsSilverOnBlack", "ab", true, {{0, 0, "ab", Silver, Black}}},
        ReaderCase{"EscapeSequenceShowsFromBracket", E + "[31mA", true, {{0, 0, "[31mA", Silver, Black}}},
        ReaderCase{"EscapeSwallowsLineBreak", "A" + E + "\nB", true, {{0, 0, "AB", Silver, Black}}},
        ReaderCase{"RunToEndKeepsLastByte", "A" + E + "5", true, {{0, 0, "A5", Silver, Black}}},
        ReaderCase{"RunDropped", "A" + E + "5B", true, {{0, 0, "AB", Silver, Black}}},
        ReaderCase{"ZeroByteInsideRun", "A" + E + std::string(1, '\0') + "B", true,
                   {{0, 0, "AB", Silver, Black}}},
        ReaderCase{"ColoursCarryOverLines", C + "4A\nB", true,
                   {{0, 0, "A", Red, Black}, {0, 1, "B", Red, Black}}},
        ReaderCase{"PendingCodeTakesRun", C + "4" + E + "[x", true, {{0, 0, "[x", Black, White}}},
        ReaderCase{"PendingCodeTakesRunDigits", "a" + C + "4" + E + "12,3;Zq", true,
                   {{0, 0, "a", Silver, Black}, {1, 0, "Zq", Blue, Green}}},
        ReaderCase{"RunEndsAtFileEndOnColorByte", "a" + C + "4" + E + "1" + C, true,
                   {{0, 0, "a", Silver, Black}}}),
    // clang-format on
    [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

// Rows 4 and 6 both become 100, below the last row 49, while columns 3 and 5 stay. The writer's
// LoadedSelectionWritesNothing case encodes such a rectangle to no text.
TEST(Reader, MovesSelectionRows) {
    SelectionRect = TCellRect{3, 4, 5, 6};
    const std::uint8_t bytes[] = {'a'};
    ReadPictureBytes(bytes, false);
    EXPECT_EQ(SelectionRect, (TCellRect{3, 100, 5, 100}));
}

// The marked cell must still be in UndoPicture after the read has replaced Picture with the
// one-letter text.
TEST(Reader, LeavesUndoPicture) {
    ClearPicture();
    SetCell(1, 1, 2, 2, 'u');
    UndoPicture = Picture;
    const std::uint8_t bytes[] = {'a'};
    ReadPictureBytes(bytes, false);
    EXPECT_EQ(UndoPicture[1][1], (TCharCell{2, 2, 'u'}));
}

} // namespace
