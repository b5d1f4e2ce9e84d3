#include "platform/AsciiText.h"

#include <gtest/gtest.h>

using namespace vellaro;

namespace {

TEST(SameAsciiText, IgnoresTheCaseOfAsciiLettersOnly) {
    EXPECT_TRUE(SameAsciiText("command", "COMMAND"));
    EXPECT_TRUE(SameAsciiText("Vellaro Setup", "vellaro setup"));
    EXPECT_TRUE(SameAsciiText("", ""));
    EXPECT_FALSE(SameAsciiText("command", "commands"));
    // These differ by 0x20, just as 'A' and 'a' do, but are not letters.
    EXPECT_FALSE(SameAsciiText("[", "{"));
    // Letters of the code page keep their case.
    EXPECT_FALSE(SameAsciiText("\xe9", "\xc9"));
}

TEST(IsAsciiDigit, TheTenDigitsAlone) {
    for (const int ch : {int('0'), int('5'), int('9')})
        EXPECT_TRUE(IsAsciiDigit(ch)) << ch;
    // Their neighbours, and the code page's superscript two.
    for (const int ch : {int('/'), int(':'), int(' '), 0xB2, -1})
        EXPECT_FALSE(IsAsciiDigit(ch)) << ch;
}

} // namespace
