#include "picture/Palette.h"

#include <gtest/gtest.h>

using namespace vellaro;

namespace {

TEST(Palette, IrcNumbersAreInverse) {
    for (std::uint8_t i = 0; i < 16; ++i)
        EXPECT_EQ(IrcToPalette(PaletteToIrc(i)), i);
}

// The standard Windows 16-colour palette, in its order: the painter, grid and
// PNG tests compare pixels against Palette itself, so only this pins it.
TEST(Palette, EveryColour) {
    const std::uint32_t rgb[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                   0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                   0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Palette[i], rgb[i]) << "index " << i;
}

TEST(Palette, KnownIrcNumbers) {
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
