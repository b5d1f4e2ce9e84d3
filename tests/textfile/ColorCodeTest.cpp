#include "textfile/ColorCode.h"

#include <gtest/gtest.h>

using namespace vellaro;

namespace {

TEST(ApplyColorCode, SetsColours) {
    struct Case {
        const char* code;
        std::uint8_t fore, back; // from red (9) on navy (4)
    };
    const Case cases[] = {
        // clang-format off
        {"", 0, 15},          // empty: black on white
        {"4", 9, 4},          // foreground only
        {"12", 12, 4},
        {"4,1", 9, 0},
        {"04,01", 9, 0},
        {",1", 9, 0},         // empty first part keeps the foreground
        {"12,", 12, 4},       // empty second part keeps the background
        {"99", 2, 4},         // reduced to the low four bits
        {"4,123", 9, 14},
        {" 4", 9, 4},         // leading spaces skipped
        {"[", 15, 4},         // no digits: value 0, white
        {"3;1", 2, 4},        // leading digits only
        {"1,5,3", 0, 1},      // split at the first comma
        {"300", 12, 4},       // low byte 44, low four bits 12
        // clang-format on
    };
    for (const Case& c : cases) {
        TextColors colors{9, 4};
        ApplyColorCode(c.code, colors);
        EXPECT_EQ(int(colors.Fore), int(c.fore)) << '"' << c.code << '"';
        EXPECT_EQ(int(colors.Back), int(c.back)) << '"' << c.code << '"';
    }
}

TEST(ColorCode, LongRunsStayBounded) {
    ColorCode code;
    for (int i = 0; i < 1'000'000; ++i)
        code.append(i % 7 == 0 ? ',' : '5');
    EXPECT_EQ(code.length(), 1'000'000u);
    EXPECT_TRUE(code.hasComma());
}

} // namespace
