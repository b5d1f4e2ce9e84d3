/*
 * Encodes random pictures as colour text, reads them back and expects the same colours and
 * characters in all cells. One test stays in memory, the other goes through a file and the global
 * Picture and SelectionRect. Together they tie the writer's choice of codes to the reader's rules,
 * so a change to one side alone shows up here.
 */
#include <gtest/gtest.h>
#include <random>

#include "picture/Picture.h"
#include "support/TempDir.h"
#include "textfile/ColorTextReader.h"
#include "textfile/ColorTextWriter.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

// A picture dense in the characters that colour codes are made of, with runs
// of equal colours so that short codes, bare resets and no codes all occur.
TCellPicture randomPicture(std::mt19937& random) {
    // Ten of the sixteen characters are digits and four are commas, the ones a reader could
    // mistake for part of a code.
    const std::string dense = "0123456789,,,, a";
    TCellPicture picture;
    std::uint8_t fore = 0, back = 15;
    // Goes along the rows, as the text does, so that runs of equal colours lie next to each other
    // in the output.
    for (int row = 0; row < PictureRows; ++row)
        for (int col = 0; col < PictureCols; ++col) {
            // Three of the six draws change nothing, so colours often carry over; case 2 returns
            // to the colours each line starts with.
            switch (random() % 6) {
            case 0:
                fore = random() % 16;
                break;
            case 1:
                back = random() % 16;
                break;
            case 2:
                fore = 0;
                back = 15;
                break;
            default:
                break;
            }
            // Starts at 32 and reaches 255. Control bytes are left out because the reader gives
            // them no cell, so they could not come back.
            const std::uint8_t ch = random() % 4 == 0
                                        ? std::uint8_t(32 + random() % 224)
                                        : std::uint8_t(dense[random() % dense.size()]);
            picture[col][row] = TCharCell{fore, back, ch};
        }
    return picture;
}

TEST(RoundTrip, WholePictureReadsBackEqual) {
    // A fixed seed makes a failure repeat with the same picture number.
    std::mt19937 random(20261222);
    for (int i = 0; i < 300; ++i) {
        const TCellPicture original = randomPicture(random);
        const std::string text = EncodePictureText(original, {0, 0, 79, 49});
        // Read as plain colour text, not ANSI: the writer counts on each line starting black on
        // white, which ANSI mode does not do.
        ReadPictureBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, false);
        ASSERT_EQ(Picture, original) << "picture " << i;
    }
}

TEST(RoundTrip, ThroughFile) {
    TempDir dir;
    std::mt19937 random(7);
    const TCellPicture original = randomPicture(random);
    Picture = original;
    SelectionRect = TCellRect{0, 0, 79, 49};
    ASSERT_TRUE(WritePictureText(dir.file("pic.txt")));
    // Without this, a read that did nothing would still compare equal.
    ClearPicture();
    ReadPictureText(dir.file("pic.txt"));
    EXPECT_EQ(Picture, original);
}

} // namespace
