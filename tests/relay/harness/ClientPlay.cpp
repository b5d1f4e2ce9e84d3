#include "relay/harness/ClientPlay.h"

#include <string_view>

#include "picture/Palette.h"
#include "picture/Picture.h"
#include "platform/AsciiText.h"
#include "platform/Cp1252.h"
#include "platform/IrcFormattingBytes.h"
#include "relay/IrcFormatting.h"
#include "relay/PlayFile.h"
#include "textfile/ColorTextWriter.h"

namespace vellaro::test {

namespace {

constexpr std::uint8_t Black = 0, Maroon = 1, Navy = 4, Red = 9, Blue = 12, White = 15;

void put(TCellPicture& picture, int row, int col, std::string_view text, std::uint8_t fore,
         std::uint8_t back) {
    for (const char ch : text)
        picture[col++][row] = TCharCell{fore, back, std::uint8_t(ch)};
}

std::vector<ShownChar> shownRow(const TCellPicture& picture, int row) {
    std::vector<ShownChar> shown;
    for (int col = 0; col < PictureCols; ++col) {
        const TCharCell& cell = picture[col][row];
        ShownChar c;
        c.ch = Cp1252ToUnicode(cell.Ch);
        c.fore = PaletteToIrc(cell.Fore);
        c.back = PaletteToIrc(cell.Back);
        shown.push_back(c);
    }
    return shown;
}

// A reader's own colours: white on black, black on white.
struct Theme {
    int fore;
    int back;
};
constexpr Theme Themes[] = {{0, 1}, {1, 0}};

// As a reader with theme shows the text.
std::vector<ShownChar> inTheme(const std::string& text, Theme theme) {
    auto shown = ReadIrcText(text);
    for (ShownChar& c : shown) {
        c.fore = c.fore < 0 ? theme.fore : c.fore;
        c.back = c.back < 0 ? theme.back : c.back;
    }
    return shown;
}

// Byte 3, a number, a comma and a number, before anything else.
bool statesBothColours(const QByteArray& text) {
    const auto digits = [&](qsizetype& i) {
        const qsizetype from = i;
        while (i < text.size() && i - from < 2 && IsAsciiDigit(text[i]))
            ++i;
        return i > from;
    };
    qsizetype i = 1;
    return text.startsWith(IrcColorByte) && digits(i) && i < text.size() && text[i++] == ',' &&
           digits(i);
}

} // namespace

TestPicture MakeTestPicture() {
    TCellPicture picture;
    for (auto& column : picture)
        column.fill(TCharCell{Black, White, ' '});
    put(picture, 0, 0, "plain text", Black, White);
    put(picture, 1, 0, "red on black", Red, Black);
    put(picture, 1, 12, " and back", Black, White);
    put(picture, 2, 0, "    ", White, Blue);
    put(picture, 2, 4, "indented", Navy, White);
    put(picture, 3, 0, "caf\xe9 \x80 \x93quoted\x94", Maroon, White);
    // Colour numbers of two digits, the longest codes: the row takes two
    // messages however short the codes are written.
    for (int col = 0; col < PictureCols; ++col)
        picture[col][4] =
            TCharCell{IrcToPalette(10 + col % 6), IrcToPalette(10 + (col + 1 + col / 6 % 5) % 6),
                      std::uint8_t('a' + col % 26)};
    put(picture, 5, 0, "end", Black, White);
    put(picture, 5, 40, std::string(40, ' '), White, Red);

    TestPicture test;
    test.file = EncodePictureText(picture, TCellRect{0, 0, PictureCols - 1, 5});
    for (int row = 0; row <= 5; ++row)
        test.rows.push_back(shownRow(picture, row));
    return test;
}

std::string TypicalPictureText() {
    TCellPicture picture;
    for (int row = 0; row < PictureRows; ++row)
        for (int col = 0; col < PictureCols; ++col) {
            const int run = col / 8 + row;
            picture[col][row] = TCharCell{std::uint8_t(run % 16), std::uint8_t((run * 5 + 3) % 16),
                                          std::uint8_t(col % 3 ? 'a' + col % 26 : ' ')};
        }
    return EncodePictureText(picture, TCellRect{0, 0, PictureCols - 1, PictureRows - 1});
}

std::string CheckPlayedPicture(const TestPicture& picture, const QList<IrcTestClient::Message>& got,
                               std::size_t budget) {
    qsizetype next = 0;
    for (std::size_t row = 0; row < picture.rows.size(); ++row) {
        std::vector<std::vector<ShownChar>> shown(std::size(Themes));
        const qsizetype first = next;
        // A row's messages follow each other until they show its 80 cells.
        while (shown[0].size() < picture.rows[row].size() && next < got.size()) {
            const QByteArray& text = got[next].text;
            if (std::size_t(text.size()) > budget)
                return "row " + std::to_string(row) + ": a message of " +
                       std::to_string(text.size()) + " bytes";
            if (next > first && !statesBothColours(text))
                return "row " + std::to_string(row) + ": a part that does not restate its colours";
            for (std::size_t theme = 0; theme < std::size(Themes); ++theme) {
                const auto part = inTheme(text.toStdString(), Themes[theme]);
                shown[theme].insert(shown[theme].end(), part.begin(), part.end());
            }
            ++next;
        }
        for (const auto& inOneTheme : shown)
            if (const std::string difference = LookDifference(picture.rows[row], inOneTheme);
                !difference.empty())
                return "row " + std::to_string(row) + " " + difference;
        if (row == 4 && next - first < 2)
            return "the row of many colours came in one message";
    }
    if (next != got.size())
        return std::to_string(got.size() - next) + " message(s) more than the picture's";
    return {};
}

QList<QByteArray> ExpectedTexts(const std::string& file, std::size_t budget) {
    QList<QByteArray> texts;
    for (const std::string& line : SplitPlayLines(file))
        for (const std::string& text : FitIrcLine(line, budget, ColourForm::Explicit))
            texts.append(QByteArray::fromStdString(text));
    return texts;
}

QList<QByteArray> Texts(const QList<IrcTestClient::Message>& messages) {
    QList<QByteArray> texts;
    for (const auto& message : messages)
        texts.append(message.text);
    return texts;
}

bool SawLeave(const IrcTestClient& listener, const QByteArray& nick) {
    for (const auto& line : listener.lines())
        if (line.bytes.startsWith(":" + nick + "!") &&
            (line.bytes.contains(" QUIT") || line.bytes.contains(" PART ") ||
             line.bytes.contains(" NICK ")))
            return true;
    return false;
}

} // namespace vellaro::test
