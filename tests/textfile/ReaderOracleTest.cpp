#include <gtest/gtest.h>
#include <random>

#include "oracle/CountingSource.h"
#include "oracle/ReferenceReader.h"
#include "picture/Picture.h"
#include "textfile/ColorTextDecoder.h"
#include "textfile/ColorTextReader.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

// Random text built from the pieces the reader's rules tell apart, so that
// codes of every length, commas, digits, ESC runs and line breaks meet in
// every order, across the whole picture and past its edges.
std::string randomText(std::mt19937& random) {
    static const std::string pieces[] = {
        // clang-format off
        "\x03", "\x03" "4", "\x03" "04", "\x03" "12,05", "\x03" "4,123", "\x03" ",",
        "0", "7", "99", ",", ",,", " ", "a", "Zq", "\xe9\x80", "\x1b", "\x1b[", "\x1b" "12;3",
        "\x1b\n", "\n", "\r\n", "\t", std::string(1, '\0'), std::string(90, 'x'),
        // clang-format on
    };
    // Half the texts start with enough line feeds that the picture's last
    // row ends among the pieces, ESC runs and pending codes included.
    std::string text(random() % 2 ? 40 + random() % 10 : 0, '\n');
    const int length = int(random() % 400);
    for (int i = 0; i < length; ++i)
        text += pieces[random() % std::size(pieces)];
    return text;
}

TEST(ReaderOracle, SameCellsAsThePlainRules) {
    std::mt19937 random(1222);
    for (int round = 0; round < 4000; ++round) {
        const std::string text = randomText(random);
        const bool ansi = round % 2;
        ReadPictureBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, ansi);
        const TCellPicture expected = ReferenceRead(text, ansi);
        for (int col = 0; col < PictureCols; ++col)
            for (int row = 0; row < PictureRows; ++row)
                ASSERT_EQ(Picture[col][row], expected[col][row])
                    << "cell " << col << "," << row << (ansi ? " ANSI" : " IRC") << " round "
                    << round;
    }
}

TEST(ReaderOracle, StopsReadingWhereThePlainRulesStop) {
    std::mt19937 random(1223);
    for (int round = 0; round < 2000; ++round) {
        const std::string text = randomText(random);
        const bool ansi = round % 2;
        std::size_t taken = 0;
        const TCellPicture expected = ReferenceRead(text, ansi, &taken);
        CountingSource in(text);
        ClearPicture();
        DecodeColorText(in, ansi, PictureCellPlacer{}, PictureRows);
        ASSERT_EQ(in.handed(), taken) << (ansi ? "ANSI" : "IRC") << " round " << round;
        ASSERT_EQ(Picture, expected) << (ansi ? "ANSI" : "IRC") << " round " << round;
    }
}

} // namespace
