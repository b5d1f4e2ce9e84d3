/*
 * Runs ImportIrc over short texts with colour and style codes in several encodings, and compares
 * every cell of the window with the expected runs. Unlike the ANSI import, the blank is black on
 * white and each line starts again in the default colours. A last test takes a picture larger than
 * the window to check its size, the counts and the offset.
 */
#include "import/IrcImport.h"

#include <gtest/gtest.h>

#include "ExpectedCells.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

const TCharCell BlankOnWhite{Black, White, ' '};
// Joined with + because a hex escape takes all the hex digits after it: "\x03" and "4A" in one
// literal would be a single escape.
const std::string C = "\x03";

struct IrcCase {
    const char* name;
    // May hold zero bytes. The UTF-16 cases therefore pass their length, 14 and 8; without it the
    // string would end at the first zero.
    std::string bytes;
    // The colours are palette indices, not the numbers in the codes: ^C4,2 is IRC red on navy,
    // listed as Red (9) and Navy (4).
    std::vector<Run> runs;
};

// Names the case in GoogleTest's messages in place of a dump of its bytes.
void PrintTo(const IrcCase& c, std::ostream* out) {
    *out << c.name;
}

class IrcImport : public testing::TestWithParam<IrcCase> {};

TEST_P(IrcImport, PlacesCells) {
    const IrcCase& c = GetParam();
    // Digits beyond those a code can take must turn up as text: ^C123 is colour 12 followed by a
    // visible 3.
    ExpectCells(ImportIrc(BytesOf(c.bytes), {}).cells, c.runs, BlankOnWhite);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Codes, IrcImport, testing::Values(
    IrcCase{"text starts black on white", "Hi", {{0, 0, "Hi", Black, White}}},
    IrcCase{"one and two digits, with a background", C + "4A" + C + "04,1B" + C + "12,01C",
            {{0, 0, "A", Red, White}, {1, 0, "B", Red, Black}, {2, 0, "C", Blue, Black}}},
    IrcCase{"two digits at most, as clients read them", C + "123" + C + "4,123",
            {{0, 0, "3", Blue, White}, {1, 0, "3", Red, Blue}}},
    IrcCase{"a comma without a digit is text", C + "4,x" + C + ",5y",
            {{0, 0, ",x", Red, White}, {2, 0, ",5y", Black, White}}},
    IrcCase{"^C alone and 99 give the defaults", C + "4,2A" + C + "B" + C + "9,2C" + C + "99,99D",
            {{0, 0, "A", Red, Navy}, {1, 0, "B", Black, White}, {2, 0, "C", Lime, Navy},
             {3, 0, "D", Black, White}}},
    IrcCase{"16-98 by their published colours", C + "52A" + C + "40B" + C + "98,88C",
            {{0, 0, "A", Red, White}, {1, 0, "B", Maroon, White}, {2, 0, "C", White, Black}}},
    IrcCase{"^D hex colours, nearest", "\x04" "FF0000A\x04" "f0f0f0,000080B\x04xC",
            {{0, 0, "A", Red, White}, {1, 0, "B", White, Navy}, {2, 0, "xC", Black, White}}},
    IrcCase{"^D with a short background keeps the comma", "\x04" "00FF00,12A",
            {{0, 0, ",12A", Lime, White}}},
    IrcCase{"^O resets colours and reversal", C + "4,2\x16" "A\x0f" "B",
            {{0, 0, "A", Navy, Red}, {1, 0, "B", Black, White}}},
    IrcCase{"^V toggles reversal", C + "4,2\x16" "A\x16" "B",
            {{0, 0, "A", Navy, Red}, {1, 0, "B", Red, Navy}}},
    IrcCase{"bold, italics, underline, strike, monospace dropped",
            "\x02" "A\x1d" "B\x1f" "C\x1e" "D\x11" "E\x07\x01",
            {{0, 0, "ABCDE", Black, White}}},
    IrcCase{"every line starts in the defaults", C + "4,2\x16" "A\r\nB\nC",
            {{0, 0, "A", Navy, Red}, {0, 1, "B", Black, White}, {0, 2, "C", Black, White}}},
    IrcCase{"UTF-8 characters Windows-1252 has stay exact", "\xc3\xa9\xe2\x82\xac\xe2\x84\xa2\xc2\xa0",
            {{0, 0, "\xe9\x80\x99\xa0", Black, White}}},
    IrcCase{"block elements as spaces of the colour covering half or more",
            C + "4,2" "\xe2\x96\x80\xe2\x96\x84\xe2\x96\x88\xe2\x96\x91\xe2\x96\x92\xe2\x96\x93"
                "\xe2\x96\x8c\xe2\x96\x90\xe2\x96\x81\xe2\x96\x97",
            {{0, 0, "   ", Red, Red}, {3, 0, " ", Red, Navy}, {4, 0, "    ", Red, Red},
             {8, 0, "  ", Red, Navy}}},
    IrcCase{"stand-ins; wide characters take two cells",
            "\xe2\x94\x80\xe2\x94\x82\xe2\x94\x8c\xe2\x98\x85\xe4\xb8\xad|",
            {{0, 0, "-|+?? |", Black, White}}},
    IrcCase{"invisible formatting characters take no cell", "A\xe2\x80\x8b" "B\xef\xb8\x8f" "C",
            {{0, 0, "ABC", Black, White}}},
    IrcCase{"not UTF-8: Windows-1252 bytes as they are", "\xe9t\x81\x80",
            {{0, 0, "\xe9t\x81\x80", Black, White}}},
    IrcCase{"a UTF-8 byte-order mark", "\xef\xbb\xbf\xc3\xa9", {{0, 0, "\xe9", Black, White}}},
    IrcCase{"UTF-16, little-endian", std::string("\xff\xfe" "A\0\xe9\0\x80\x25\n\0\x3d\xd8\x00\xde", 14),
            {{0, 0, "A\xe9", Black, White}, {2, 0, " ", Black, Black}, {0, 1, "? ", Black, White}}},
    IrcCase{"UTF-16, big-endian, a lone surrogate", std::string("\xfe\xff\0A\xd8\x00\0B", 8),
            {{0, 0, "A?B", Black, White}}}
));
// clang-format on

TEST(IrcImportWindow, OffsetAndCounts) {
    // 100 columns and 60 rows; the stand-in and the colour at the far corner.
    std::string art;
    // Neighbouring rows get different letters, so a window that is off by a row shows it; the
    // letters repeat after 26 rows.
    for (int row = 0; row < 59; ++row)
        art += std::string(100, 'a' + row % 26) + "\n";
    // The star falls on column 99 of row 59. No line feed follows it, so the height stays 60.
    art += std::string(99, '.') + C + "40\xe2\x98\x85";
    const ImportResult whole = ImportIrc(BytesOf(art), {});
    EXPECT_EQ(whole.width, 100);
    EXPECT_EQ(whole.height, 60);
    // The star lies outside this window, which ends at column 79 and row 49: the counts cover the
    // whole picture, not just the part shown.
    EXPECT_EQ(whole.standIns, 1);
    EXPECT_EQ(whole.nearestColors, 1);

    const ImportResult window = ImportIrc(BytesOf(art), {20, 10});
    // Window cell 0, 0 is picture column 20, row 10, and 'a' + 10 is 'k'.
    EXPECT_EQ(window.cells[0][0], (TCharCell{Black, White, 'k'}));
    // Window row 48 is picture row 58, and 58 % 26 = 6 gives 'g'.
    EXPECT_EQ(window.cells[79][48], (TCharCell{Black, White, 'g'}));
    // 79 + 20 = 99 and 49 + 10 = 59: the star's cell, now in the window's last corner.
    EXPECT_EQ(window.cells[79][49], (TCharCell{Maroon, White, '?'}));
}

} // namespace
