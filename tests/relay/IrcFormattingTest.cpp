#include "relay/IrcFormatting.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

#include "oracle/IrcReader.h"
#include "platform/Cp1252.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

IrcCell cell(char ch, int fore = -1, int back = -1, bool bold = false) {
    IrcCell c;
    c.ch = std::uint8_t(ch);
    c.style.fore = fore;
    c.style.back = back;
    c.style.bold = bold;
    return c;
}

TEST(DecodeIrcText, CodesAsClientsReadThem) {
    struct Case {
        std::string line;
        std::vector<IrcCell> cells;
    };
    const Case cases[] = {
        {"ab", {cell('a'), cell('b')}},
        {"\x03"
         "4a",
         {cell('a', 4)}},
        {"\x03"
         "04,01x",
         {cell('x', 4, 1)}},
        // two digits at most
        {"\x03"
         "123",
         {cell('3', 12)}},
        {"\x03"
         "04,123",
         {cell('3', 4, 12)}},
        // a comma not followed by a digit is text
        {"\x03"
         "04,x",
         {cell(',', 4), cell('x', 4)}},
        {"\x03"
         ",05",
         {cell(','), cell('0'), cell('5')}},
        {"\x03"
         "04,01a\x03"
         "b",
         {cell('a', 4, 1), cell('b')}},
        {"\x03"
         "04,01a\x03"
         "05b",
         {cell('a', 4, 1), cell('b', 5, 1)}},
        {"\x02"
         "a\x02"
         "b",
         {cell('a', -1, -1, true), cell('b')}},
        {"\x03"
         "04,01\x02\x0f"
         "a",
         {cell('a')}},
        {"\x03", {}},
        {"\xe9\x80", {cell('\xe9'), cell('\x80')}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeIrcText(c.line), c.cells) << c.line;
}

TEST(FitIrcLine, ALineThatFitsGoesAsItIs) {
    EXPECT_EQ(FitIrcLine("caf\xe9", 5, ColourForm::Theme), std::vector<std::string>{"caf\xc3\xa9"});
    // Codes the relay would not write stay as the author wrote them.
    EXPECT_EQ(FitIrcLine("\x03"
                         "4,1a\x03"
                         "4,1b",
                         100, ColourForm::Theme),
              std::vector<std::string>{"\x03"
                                       "4,1a\x03"
                                       "4,1b"});
    EXPECT_EQ(FitIrcLine("", 10, ColourForm::Theme), std::vector<std::string>{""});
}

TEST(FitIrcLine, ReencodedWhereNoReaderSeesADifference) {
    // The blue that only the space carries is dropped, and so is red's return.
    EXPECT_EQ(FitIrcLine("\x03"
                         "04a\x03"
                         "12 \x03"
                         "04b",
                         10, ColourForm::Theme),
              std::vector<std::string>{"\x03"
                                       "04a b"});
    // A code written for a space already carries the next character's foreground.
    EXPECT_EQ(FitIrcLine("\x03"
                         "00,01 \x03"
                         "04x\x03"
                         "00 y",
                         14, ColourForm::Theme),
              std::vector<std::string>{"\x03"
                                       "04,01 x \x03"
                                       "00y"});
    // Codes alone show nothing.
    EXPECT_EQ(FitIrcLine(std::string(600, '\x02'), 100, ColourForm::Theme),
              std::vector<std::string>{});
}

TEST(FitIrcLine, TrailingSpacesSurviveTheServer) {
    // A coloured block at the end of a line is made of spaces, which servers
    // strip from the end of a message; a closing reset keeps them.
    EXPECT_EQ(FitIrcLine("\x03"
                         "04,04ab  ",
                         100, ColourForm::Theme),
              std::vector<std::string>{"\x03"
                                       "04,04ab  \x0f"});
    EXPECT_EQ(FitIrcLine("   ", 3, ColourForm::Theme),
              (std::vector<std::string>{"  \x0f", " \x0f"}));
    EXPECT_EQ(FitIrcLine(" a", 100, ColourForm::Theme), std::vector<std::string>{" a"});
}

TEST(FitIrcLine, NeverSplitsACharacter) {
    EXPECT_EQ(FitIrcLine("caf\xe9", 4, ColourForm::Theme),
              (std::vector<std::string>{"caf", "\xc3\xa9"}));
    EXPECT_EQ(FitIrcLine("\x80\x80\x80", 7, ColourForm::Theme),
              (std::vector<std::string>{"\xe2\x82\xac\xe2\x82\xac", "\xe2\x82\xac"}));
}

// 80 cells, each with a colour of its own: 7 bytes a cell, 560 in all.
std::string rainbowLine() {
    std::string line;
    for (int i = 0; i < 80; ++i) {
        const int fore = i % 16, back = (i + 5) % 16;
        line += '\x03';
        line += char('0' + fore / 10);
        line += char('0' + fore % 10);
        line += ',';
        line += char('0' + back / 10);
        line += char('0' + back % 10);
        line += char('A' + i % 26);
    }
    return line;
}

TEST(FitIrcLine, ALongLineSplitsAtACellAndRestatesItsColours) {
    const std::string line = rainbowLine();
    ASSERT_EQ(line.size(), 560u);
    const auto texts = FitIrcLine(line, 474, ColourForm::Theme);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].size(), 469u); // 67 whole cells
    EXPECT_EQ(texts[1], line.substr(469));
    EXPECT_EQ(LookDifference(ReadIrcText(line), ReadIrcTexts(texts)), "");

    // Split inside a run of one colour, the next text says the colour again.
    const std::string run = "\x03"
                            "04,01\x02" +
                            std::string(100, 'x');
    const auto parts = FitIrcLine(run, 50, ColourForm::Theme);
    ASSERT_EQ(parts.size(), 3u);
    for (const std::string& part : parts)
        EXPECT_EQ(part.substr(0, 7), "\x03"
                                     "04,01\x02");
    EXPECT_EQ(LookDifference(ReadIrcText(run), ReadIrcTexts(parts)), "");
}

TEST(FitIrcLine, ExplicitColoursAsTheEditorShowsThem) {
    struct Case {
        std::string line;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        // black on white, the editor's own default, said as such
        {"abc",
         {"\x03"
          "1,0abc"}},
        {"\x03"
         "04red\x03 back",
         {"\x03"
          "4,0red \x03"
          "1back"}},
        {"\x03"
         "00,01white\x03"
         "04red",
         {"\x03"
          "0,1white\x03"
          "4red"}},
        // numbers as the editor reads them, by their low four bits
        {"\x03"
         "20x\x03"
         "99,17y",
         {"\x03"
          "4,0x\x03"
          "3,1y"}},
        // a reset, and the end of a line's spaces kept
        {"\x03"
         "04,04  \x0f"
         "a  ",
         {"\x03"
          "4,4  \x03"
          "1,0a  \x0f"}},
        {"\x02\x02", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitIrcLine(c.line, 400, ColourForm::Explicit), c.texts) << c.line;
}

// Byte 1 first would make a CTCP request, which every member's client answers;
// the undefined bytes would be C1 controls, which terminals obey.
TEST(FitIrcLine, NeitherCtcpNorControlCharacters) {
    const std::string fffd = "\xef\xbf\xbd";
    struct Case {
        std::string line;
        std::size_t budget;
        ColourForm form;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"\x01VERSION\x01", 400, ColourForm::Theme, {"\x0f\x01VERSION\x01"}},
        {"\x01"
         "DCC SEND x 1 2 3\x01",
         400,
         ColourForm::Theme,
         {"\x0f\x01"
          "DCC SEND x 1 2 3\x01"}},
        // only the first byte makes a request
        {"a\x01VERSION\x01", 400, ColourForm::Theme, {"a\x01VERSION\x01"}},
        // every part of a split line
        {std::string(20, '\x01'),
         16,
         ColourForm::Theme,
         {"\x0f" + std::string(15, '\x01'), "\x0f" + std::string(5, '\x01')}},
        {"\x01VERSION\x01",
         400,
         ColourForm::Explicit,
         {"\x03"
          "1,0\x01VERSION\x01"}},
        {"\x81\x8d\x8f\x90\x9d", 400, ColourForm::Theme, {fffd + fffd + fffd + fffd + fffd}},
        {"\x9d",
         400,
         ColourForm::Explicit,
         {"\x03"
          "1,0" +
          fffd}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitIrcLine(c.line, c.budget, c.form), c.texts) << c.line;
}

// Each rule of the short form, and where a reader would misread it.
TEST(EncodeExplicitCells, FewestBytesThatReadTheSame) {
    struct Case {
        const char* what;
        std::vector<IrcCell> cells;
        std::string text;
    };
    const Case cases[] = {
        {"one digit before a letter",
         {cell('a', 4, 1)},
         "\x03"
         "4,1a"},
        {"two digits before a digit",
         {cell('7', 4, 1)},
         "\x03"
         "4,017"},
        {"numbers of two digits as they are",
         {cell('7', 12, 14)},
         "\x03"
         "12,147"},
        {"the foreground alone where only it changes",
         {cell('a', 4, 1), cell('b', 5, 1), cell('3', 6, 1)},
         "\x03"
         "4,1a\x03"
         "5b\x03"
         "063"},
        {"no code where a space's foreground alone changes",
         {cell('a', 4, 1), cell(' ', 9, 1), cell('b', 4, 1)},
         "\x03"
         "4,1a b"},
        {"a space's code carries the next character's foreground",
         {cell('a', 4, 1), cell(' ', 9, 2), cell('b', 5, 2)},
         "\x03"
         "4,1a\x03"
         "5,2 b"},
        {"a comma and a digit after a foreground: the background said too",
         {cell('a', 4, 1), cell(',', 5, 1), cell('5', 5, 1)},
         "\x03"
         "4,1a\x03"
         "5,1,5"},
        {"a comma and a letter after a foreground",
         {cell('a', 4, 1), cell(',', 5, 1), cell('x', 5, 1)},
         "\x03"
         "4,1a\x03"
         "5,x"},
        {"a toggle after a code keeps a digit out of it",
         {cell('7', 4, 1, true)},
         "\x03"
         "4,1\x02"
         "7"},
        {"a first space states both colours",
         {cell(' ', 3, 2), cell('x', 3, 2)},
         "\x03"
         "3,2 x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeExplicitCells(c.cells, 100), std::vector<std::string>{c.text}) << c.what;
}

// Random cells of every colour, read back by the independent reader: the same
// cells whatever the reader's own colours, each text stating both colours
// from its start, and a whole line never more bytes than with two digits.
TEST(EncodeExplicitCells, RandomCellsReadTheSameInEveryTheme) {
    std::mt19937 random(20261231);
    const char chars[] = {'a', 'Z', '0', '5', '9', ',', ',', ' ', ' ', '\xe9', '\x80'};
    const std::pair<int, int> themes[] = {{0, 1}, {1, 0}, {15, 14}, {7, 2}};
    for (int round = 0; round < 2000; ++round) {
        std::vector<IrcCell> cells;
        const int length = 1 + int(random() % 120);
        // Runs of colours, as pictures have them, and single cells.
        int fore = 0, back = 0;
        for (int i = 0; i < length; ++i) {
            if (random() % 3 == 0)
                fore = int(random() % 16);
            if (random() % 4 == 0)
                back = int(random() % 16);
            cells.push_back(
                cell(chars[random() % std::size(chars)], fore, back, random() % 9 == 0));
        }
        std::vector<ShownChar> expected;
        for (const IrcCell& c : cells)
            expected.push_back(ShownChar{Cp1252ToUnicode(c.ch), c.style.fore, c.style.back,
                                         c.style.bold ? 1u : 0u});
        for (const std::size_t budget : {std::size_t(16), std::size_t(40), std::size_t(474)}) {
            const auto texts = EncodeExplicitCells(cells, budget);
            const auto longer = EncodeIrcCells(cells, budget);
            std::size_t bytes = 0, longerBytes = 0;
            for (const std::string& text : texts) {
                ASSERT_LE(text.size(), budget);
                ASSERT_EQ(text.find("\x03,"), std::string::npos) << text;
                for (const ShownChar& c : ReadIrcText(text))
                    ASSERT_TRUE(c.fore >= 0 && c.back >= 0) << text;
                bytes += text.size();
            }
            for (const std::string& text : longer)
                longerBytes += text.size();
            // Where a split falls can change the count of texts, each
            // restating its colours; whole, the short form is never longer.
            if (longer.size() == 1) {
                ASSERT_LE(bytes, longerBytes) << texts[0] << "\n" << longer[0];
            }
            for (const auto& [themeFore, themeBack] : themes) {
                auto shown = ReadIrcTexts(texts);
                for (ShownChar& c : shown) {
                    c.fore = c.fore < 0 ? themeFore : c.fore;
                    c.back = c.back < 0 ? themeBack : c.back;
                }
                ASSERT_EQ(LookDifference(expected, shown), "") << "budget " << budget;
            }
        }
    }
}

// What a reader with its own colours white on black sees of texts.
std::vector<ShownChar> onDarkTheme(const std::vector<std::string>& texts) {
    auto shown = ReadIrcTexts(texts);
    for (ShownChar& c : shown) {
        c.fore = c.fore < 0 ? 0 : c.fore;
        c.back = c.back < 0 ? 1 : c.back;
    }
    return shown;
}

TEST(FitIrcLine, OnlyTheExplicitFormLooksTheSameOnADarkTheme) {
    const std::string line = "\x03"
                             "04,01red on black\x03 black on white";
    auto editor = ReadIrcText(line);
    for (ShownChar& c : editor) {
        c.fore = c.fore < 0 ? 1 : c.fore;
        c.back = c.back < 0 ? 0 : c.back;
    }
    EXPECT_EQ(LookDifference(editor, onDarkTheme(FitIrcLine(line, 400, ColourForm::Explicit))), "");
    EXPECT_NE(LookDifference(editor, onDarkTheme(FitIrcLine(line, 400, ColourForm::Theme))), "");

    // Split, each part states both colours again.
    const auto parts = FitIrcLine(std::string(100, 'x'), 40, ColourForm::Explicit);
    ASSERT_EQ(parts.size(), 3u);
    for (const std::string& part : parts)
        EXPECT_EQ(part.substr(0, 4), "\x03"
                                     "1,0");
    EXPECT_EQ(LookDifference(ReadIrcTexts({"\x03"
                                           "01,00" +
                                           std::string(100, 'x')}),
                             ReadIrcTexts(parts)),
              "");
}

TEST(EncodeIrcCells, KeepsCharactersOutOfCodes) {
    // A digit after byte 3 alone, and a comma and digit after a foreground.
    const std::string lines[] = {"\x03"
                                 "04a\x03 7",
                                 "\x03"
                                 "04a\x03"
                                 "05 ,5",
                                 "\x03"
                                 "04a\x03 ,5"};
    for (const std::string& line : lines) {
        const auto texts = EncodeIrcCells(DecodeIrcText(line), 100);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(LookDifference(ReadIrcText(line), ReadIrcText(texts[0])), "") << texts[0];
    }
    EXPECT_EQ(EncodeIrcCells(DecodeIrcText("\x03"
                                           "04a\x03 7"),
                             100),
              std::vector<std::string>{"\x03"
                                       "04a \x03\x02\x02"
                                       "7"});
}

// Random lines of codes, toggles, digits, commas, spaces and letters: every
// text within the budget, and the whole looking the same as the line.
TEST(FitIrcLine, RandomLinesLookTheSame) {
    std::mt19937 random(20240611);
    const std::string pieces[] = {"\x03",
                                  "\x03"
                                  "4",
                                  "\x03"
                                  "04",
                                  "\x03"
                                  "4,1",
                                  "\x03"
                                  "12,05",
                                  "\x03"
                                  ",",
                                  "\x02",
                                  "\x1d",
                                  "\x1f",
                                  "\x1e",
                                  "\x11",
                                  "\x16",
                                  "\x0f",
                                  "0",
                                  "5",
                                  ",",
                                  " ",
                                  " ",
                                  "  ",
                                  "a",
                                  "Z",
                                  "\xe9",
                                  "\x80",
                                  "\x04",
                                  "\x01",
                                  "\x9d"};
    for (int round = 0; round < 3000; ++round) {
        std::string line;
        const int length = int(random() % 300);
        for (int i = 0; i < length; ++i)
            line += pieces[random() % std::size(pieces)];
        const std::string original = Cp1252ToShownUtf8(line);
        for (const std::size_t budget : {std::size_t(16), std::size_t(40), std::size_t(474)}) {
            const auto texts = FitIrcLine(line, budget, ColourForm::Theme);
            const std::string guarded = (original.starts_with('\x01') ? "\x0f" : "") + original +
                                        (original.ends_with(' ') ? "\x0f" : "");
            if (guarded.size() <= budget) {
                ASSERT_EQ(texts, std::vector<std::string>{guarded});
                continue;
            }
            for (const std::string& text : texts) {
                ASSERT_LE(text.size(), budget) << original;
                ASSERT_FALSE(text.empty());
                ASSERT_NE(text.front(), '\x01') << original; // a CTCP request
                ASSERT_NE(text.back(), ' ') << original;     // a server would strip it
                // starts and ends on whole UTF-8 characters
                ASSERT_NE(std::uint8_t(text.front()) & 0xC0, 0x80) << original;
                ASSERT_EQ(ReadIrcText(text + "x").back().ch, U'x') << original;
            }
            ASSERT_EQ(LookDifference(ReadIrcText(original), ReadIrcTexts(texts)), "")
                << "budget " << budget << " line " << original;
        }
    }
}

} // namespace
