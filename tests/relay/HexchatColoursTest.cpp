#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>

#include "picture/Palette.h"

using namespace vellaro;

namespace {

// The colour table that HexChat loads, "color_N = RRRR GGGG BBBB" a line as
// HexChat writes it, shows each IRC colour number in the editor's colour.
TEST(HexchatColours, TheEditorsPalette) {
    std::ifstream file(VELLARO_HEXCHAT_COLOURS);
    ASSERT_TRUE(file) << VELLARO_HEXCHAT_COLOURS;
    std::map<int, std::string> table;
    for (std::string line; std::getline(file, line);) {
        int number = -1;
        char rest[32] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "color_%d = %31[0-9a-f ]", &number, rest), 2) << line;
        ASSERT_TRUE(table.emplace(number, rest).second) << "color_" << number << " twice";
    }
    ASSERT_EQ(table.size(), 16u);
    for (int number = 0; number < 16; ++number) {
        const TRgb rgb = Palette[IrcToPalette(std::uint32_t(number))];
        char want[32];
        std::snprintf(want, sizeof want, "%04x %04x %04x", unsigned(rgb >> 16 & 0xFF) * 0x101,
                      unsigned(rgb >> 8 & 0xFF) * 0x101, unsigned(rgb & 0xFF) * 0x101);
        EXPECT_EQ(table[number], want) << "color_" << number;
    }
}

} // namespace
