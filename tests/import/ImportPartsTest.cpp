/*
 * Tests the import helpers one at a time, without running an importer: characters to cells,
 * colours to palette indices, the choice of import kind, the SAUCE record, the UTF-8 check and the
 * summary line. Inputs are built in place, largely as tables of input and expected result, and the
 * tests share no state. The summary is fed results filled in by hand, so its wording is checked
 * apart from the counting.
 */
#include <gtest/gtest.h>

#include "ExpectedCells.h"
#include "import/CellCharacter.h"
#include "import/Cp437.h"
#include "import/ImportKind.h"
#include "import/ImportSummary.h"
#include "import/NearestColor.h"
#include "import/Sauce.h"
#include "import/TextDecoding.h"
#include "platform/Cp1252.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

// Every character Windows-1252 defines is kept as its own byte; the five
// undefined bytes' C1 controls take no cell.
TEST(CellCharacter, TheCodePageIsKeptExactly) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
    // loop.
    for (int byte = 32; byte < 256; ++byte) {
        const CellCharacter shown = ToCellCharacter(Cp1252ToUnicode(std::uint8_t(byte)));
        // 0x7F is defined in the code page, but as a control character, so it takes no cell
        // either.
        if (IsUndefinedCp1252(std::uint8_t(byte)) || byte == 0x7F) {
            EXPECT_EQ(shown.kind, CellCharacter::Kind::None) << byte;
        } else {
            EXPECT_EQ(shown.kind, CellCharacter::Kind::Exact) << byte;
            EXPECT_EQ(shown.ch, byte) << byte;
        }
    }
}

// Every byte of code page 437 but the controls shows as something visible;
// its characters that Windows-1252 also has are exactly those kept exactly.
TEST(CellCharacter, EveryCp437CharacterShows) {
    // The total catches what the comparison in the loop cannot: a character missing from both
    // conversions would still agree there, but would lower this count.
    int exact = 0;
    for (int byte = 1; byte < 256; ++byte) {
        const char32_t ch = Cp437ToUnicode(std::uint8_t(byte));
        const CellCharacter shown = ToCellCharacter(ch);
        // This holds for 0x7F too, which in code page 437 is a drawn sign and not the delete
        // control.
        EXPECT_NE(shown.kind, CellCharacter::Kind::None) << byte;
        EXPECT_EQ(shown.width, 1) << byte;
        const auto inCp1252 = UnicodeToCp1252(ch);
        EXPECT_EQ(shown.kind == CellCharacter::Kind::Exact, inCp1252.has_value()) << byte;
        exact += shown.kind == CellCharacter::Kind::Exact;
    }
    // ASCII from 32 to 126, three of the symbols below 32 (bullet, pilcrow,
    // section) and the 54 letters and signs of both code pages above 127.
    EXPECT_EQ(exact, 95 + 3 + 54);
}

TEST(NearestColor, ExactAndNearest) {
    struct Case {
        TRgb rgb;
        std::uint8_t index;
        bool exact;
    };
    // Colours are 0xRRGGBB. 0xFF8700 is a close call: its green, 135, is 120 below Yellow's and
    // 135 above Red's, while Olive is 127 away in red alone, so Yellow wins. 0x0000B5 is 53 from
    // Navy and 74 from Blue.
    const Case cases[] = {
        {0x000000, Black, true},  {0xFFFFFF, White, true},   {0x800000, Maroon, true},
        {0xC0C0C0, Silver, true}, {0xFF8700, Yellow, false}, {0x101010, Black, false},
        {0x0000B5, Navy, false},  {0x606060, Grey, false},   {0x00FFA0, Aqua, false},
    };
    for (const Case& c : cases) {
        const NearestColor nearest = NearestPaletteColor(c.rgb);
        EXPECT_EQ(nearest.index, c.index) << std::hex << c.rgb;
        EXPECT_EQ(nearest.exact, c.exact) << std::hex << c.rgb;
    }
    EXPECT_EQ(TerminalColor(9), Palette[9]);
    // Numbers 16 to 231 form a 6 x 6 x 6 cube with the levels 00, 5F, 87, AF, D7 and FF. 67 - 16 =
    // 51 = 1 * 36 + 2 * 6 + 3 picks levels 1, 2 and 3.
    EXPECT_EQ(TerminalColor(16), 0x000000u);
    EXPECT_EQ(TerminalColor(67), 0x5F87AFu); // 51 = 1, 2, 3 in the cube
    EXPECT_EQ(TerminalColor(231), 0xFFFFFFu);
    // From 232 on come greys in steps of 10 starting at 8: 255 gives 8 + 23 * 10 = 238, which is
    // 0xEE.
    EXPECT_EQ(TerminalColor(232), 0x080808u);
    EXPECT_EQ(TerminalColor(255), 0xEEEEEEu);
    // The same number means another colour here than in TerminalColor, where 16 is black; the two
    // tables must not be mixed.
    EXPECT_EQ(IrcExtendedColor(16), 0x470000u);
    EXPECT_EQ(IrcExtendedColor(59), 0x008CFFu);
    EXPECT_EQ(IrcExtendedColor(98), 0xFFFFFFu);
}

TEST(ImportKind, AutoByExtensionOrSauce) {
    std::string sauce(200, 'x');
    // 200 - 128 = 72, the place where a record that ends the file has to begin.
    sauce.replace(72, 7, "SAUCE00");
    const std::string plain = "hello";
    struct Case {
        const char* name;
        // A reference, so the strings above must outlive the table.
        const std::string& bytes;
        ImportKind kind;
    };
    // Only what follows the last dot counts, in any case of letters: "a.ans.txt" and a bare "ans"
    // are not ANSI. A SAUCE record outweighs the extension, and with neither sign the kind is Irc.
    const Case cases[] = {
        {"a.ans", plain, ImportKind::Ansi},
        {"dir.x/A.ANS", plain, ImportKind::Ansi},
        {"file_id.Diz", plain, ImportKind::Ansi},
        {"logo.asc", plain, ImportKind::Ansi},
        {"art.txt", plain, ImportKind::Irc},
        {"ans", plain, ImportKind::Irc},
        {"a.ans.txt", plain, ImportKind::Irc},
        {"art.txt", sauce, ImportKind::Ansi},
        {"", sauce, ImportKind::Ansi},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveImportKind(ImportKind::Auto, c.name, BytesOf(c.bytes)), c.kind) << c.name;
    // An explicit kind wins even where both the name and the record say otherwise.
    EXPECT_EQ(ResolveImportKind(ImportKind::Irc, "a.ans", BytesOf(sauce)), ImportKind::Irc);
}

TEST(Sauce, RecordAndComments) {
    std::string record(128, '\0');
    record.replace(0, 7, "SAUCE00");
    record[94] = 1;
    record[96] = char(0x2C);
    record[97] = char(0x01); // 300 columns
    record[104] = 2;
    record[105] = 1;
    const std::string text = "art\x1a";
    const std::string comments = "COMNT" + std::string(128, 'c');
    const std::string file = text + comments + record;
    const SauceRecord sauce = FindSauce(BytesOf(file));
    EXPECT_TRUE(sauce.present);
    EXPECT_EQ(sauce.width, 300);
    EXPECT_TRUE(sauce.iceColors);
    // The size ends before the comment block, 5 + 2 * 64 = 133 bytes ahead of the record. The ^Z
    // is still part of it, giving 4.
    EXPECT_EQ(sauce.textSize, text.size());
    // A comment count whose block is not there leaves the text alone.
    const std::string noBlock = text + record;
    // The record still claims two comment lines, but only 4 bytes stand before it, so the text
    // must end where the record starts.
    EXPECT_EQ(FindSauce(BytesOf(noBlock)).textSize, text.size());
    // Another data type gives no width; a short file holds no record.
    record[94] = 5;
    EXPECT_EQ(FindSauce(BytesOf(text + record)).width, 0);
    EXPECT_FALSE(FindSauce(BytesOf(record.substr(0, 127))).present);
}

TEST(TextDecoding, Utf8IsTold) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    // The invalid ones are, in order: a lone lead byte, the slash in overlong two- and three-byte
    // forms, the surrogate U+D800, U+110000 beyond the last code point, two characters cut short,
    // and a continuation byte with no lead.
    const Case cases[] = {
        {"plain", true},
        {"\xc3\xa9\xe2\x96\x80\xf0\x9f\x98\x80", true},
        {"\xe9", false},
        {"\xc0\xaf", false},
        {"\xe0\x80\xaf", false},
        {"\xed\xa0\x80", false},
        {"\xf4\x90\x80\x80", false},
        {"\xe2\x96", false},
        {"\xf0\x9f\x98", false},
        {"\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUtf8(BytesOf(c.bytes)), c.valid) << testing::PrintToString(c.bytes);
}

TEST(ImportSummary, SaysWhatWasApproximatedOrCut) {
    struct Case {
        // The table rows fill these in this order: size of the picture, offset of the window, then
        // the three counts.
        std::int64_t width, height, col, row, standIns, blocks, colors;
        const char* line;
    };
    // clang-format off
    const Case cases[] = {
        {80, 50, 0, 0, 0, 0, 0, ""},
        {12, 3, 0, 0, 42, 0, 0, "42 characters shown by a stand-in"},
        {12, 3, 0, 0, 1, 1, 1, "1 character shown by a stand-in; 1 block character shown as a plain cell; 1 colour replaced by the nearest of 16"},
        {120, 70, 0, 0, 42, 0, 0, "42 characters shown by a stand-in; picture 120 \u00d7 70 cut to columns 0\u201379, rows 0\u201349"},
        {81, 50, 0, 0, 0, 0, 0, "picture 81 \u00d7 50 cut to columns 0\u201379, rows 0\u201349"},
        {80, 51, 0, 0, 0, 0, 0, "picture 80 \u00d7 51 cut to columns 0\u201379, rows 0\u201349"},
        {60, 40, 10, 5, 0, 0, 0, "picture 60 \u00d7 40 cut to columns 10\u201359, rows 5\u201339"},
        {120, 70, 100, 60, 0, 0, 0, "picture 120 \u00d7 70 cut to columns 100\u2013119, rows 60\u201369"},
        {60, 40, 60, 0, 0, 0, 0, "picture 60 \u00d7 40 lies wholly outside columns 60\u2013139, rows 0\u201349"},
        {0, 0, 5, 5, 0, 0, 0, "picture 0 \u00d7 0 lies wholly outside columns 5\u201384, rows 5\u201354"},
    };
    // clang-format on
    for (const Case& c : cases) {
        ImportResult result;
        result.width = c.width;
        result.height = c.height;
        // The window spans 80 columns and 50 rows from the offset, and the range named ends at the
        // picture's edge if that comes first: 60 columns from offset 10 give 10–59. At offset 60
        // nothing of them is left, so the line names the window's full span, 60–139.
        result.offsetCol = c.col;
        result.offsetRow = c.row;
        result.standIns = c.standIns;
        result.blocks = c.blocks;
        result.nearestColors = c.colors;
        // An empty line means nothing was approximated and the whole picture fits, which 80 × 50
        // at offset zero just does.
        EXPECT_EQ(ImportSummary(result), c.line);
    }
}

} // namespace
