/*
 * Checks the conversions between Windows-1252 bytes, Unicode and UTF-8. Plain conversion must lose
 * no byte, while the variant for showing text puts U+FFFD in place of the five bytes the code page
 * leaves undefined.
 */
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

using namespace vellaro;

namespace {

TEST(Cp1252, EveryByteRoundTrips) {
    for (int byte = 0; byte < 256; ++byte) {
        // The undefined bytes are included, so they too need a code point of their own that leads
        // back.
        const auto back = UnicodeToCp1252(Cp1252ToUnicode(std::uint8_t(byte)));
        // ASSERT ends the test here, before an empty optional is dereferenced below.
        ASSERT_TRUE(back.has_value()) << byte;
        EXPECT_EQ(*back, byte);
    }
}

TEST(Cp1252, KnownCharacters) {
    EXPECT_EQ(Cp1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(Cp1252ToUnicode(0x9F), U'\u0178');
    EXPECT_EQ(Cp1252ToUnicode(0xE9), U'\u00E9');
    EXPECT_EQ(UnicodeToCp1252(U'\u2122'), std::uint8_t(0x99));
    EXPECT_FALSE(UnicodeToCp1252(U'\u0100').has_value());
    EXPECT_FALSE(UnicodeToCp1252(U'\u4E2D').has_value());
    EXPECT_FALSE(UnicodeToCp1252(U'\U0001F600').has_value());
}

TEST(Cp1252, ToUtf8) {
    // The control byte 0x03 passes through unchanged.
    EXPECT_EQ(Cp1252ToUtf8("a\xe9\x80\x03"), "a\xc3\xa9\xe2\x82\xac\x03");
}

TEST(Cp1252, ShownUtf8ReplacesTheUndefinedBytes) {
    const std::string replacement = "\xef\xbf\xbd";
    for (const std::uint8_t byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_TRUE(IsUndefinedCp1252(byte));
    EXPECT_EQ(Cp1252ToShownUtf8("\x81\x8d\x8f\x90\x9d"),
              replacement + replacement + replacement + replacement + replacement);
    // Every other byte as the code page has it.
    for (int byte = 0; byte < 256; ++byte) {
        // Built by length, so byte 0 gives a string of one character, not an empty one.
        const std::string one(1, char(byte));
        if (byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D) {
            EXPECT_FALSE(IsUndefinedCp1252(std::uint8_t(byte))) << byte;
            EXPECT_EQ(Cp1252ToShownUtf8(one), Cp1252ToUtf8(one)) << byte;
        }
    }
}

} // namespace
