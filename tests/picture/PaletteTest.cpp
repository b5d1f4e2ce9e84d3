#include "picture/Palette.h"

#include <gtest/gtest.h>

using namespace vellaro;

namespace {

TEST(Palette, IrcNumbersAreInverse) {
    for (std::uint8_t i = 0; i < 16; ++i)
        EXPECT_EQ(IrcToPalette(PaletteToIrc(i)), i);
}

TEST(Palette, KnownColours) {
    EXPECT_EQ(Palette[0], 0x000000u);
    EXPECT_EQ(Palette[7], 0xC0C0C0u);
    EXPECT_EQ(Palette[9], 0xFF0000u);
    EXPECT_EQ(Palette[15], 0xFFFFFFu);
    EXPECT_EQ(PaletteToIrc(0), 1);
    EXPECT_EQ(PaletteToIrc(7), 15);
    EXPECT_EQ(PaletteToIrc(15), 0);
    EXPECT_EQ(PaletteToIrc(16 + 9), 4); // only the low four bits count
}

TEST(Palette, LargeIrcNumbersReduce) {
    struct Case {
        std::uint32_t irc;
        std::uint8_t palette;
    };
    const Case cases[] = {{16, 15}, {20, 9}, {99, 2}, {255, 7}, {123, 14}, {256, 15}, {260, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(IrcToPalette(c.irc), c.palette) << c.irc;
}

} // namespace
