#include "platform/ShownText.h"

#include <gtest/gtest.h>
#include <string>

using namespace vellaro;

namespace {

TEST(ShownText, EscapesControlsAndBytesOutsideUtf8) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain text, [brackets] \\ and ~", "plain text, [brackets] \\ and ~"},
        {"a\nforged line", "a\\nforged line"},
        {"\r\t\x7f", "\\r\\t\\x7f"},
        {std::string("nul\0", 4), "nul\\x00"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        // U+00A0, the first character after the C1 controls
        {"\xc2\xa0", "\xc2\xa0"},
        // C1 controls: CSI and NEL, which terminals may obey
        {"\xc2\x9b"
         "2J\xc2\x85",
         "\\xc2\\x9b"
         "2J\\xc2\\x85"},
        // Windows-1252 bytes, a truncated sequence, stray continuations
        {"caf\xe9", "caf\\xe9"},
        {"\xe2\x82", "\\xe2\\x82"},
        {"\x80\xbf", "\\x80\\xbf"},
        // overlong forms, a surrogate, past U+10FFFF
        {"\xc0\xaf \xe0\x80\xaf \xf0\x80\x80\xaf",
         "\\xc0\\xaf \\xe0\\x80\\xaf \\xf0\\x80\\x80\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        // the edges of each rule: the last control, the last character of
        // two bytes, the first of three and of four, the last before the
        // surrogates and the last there is; a lead byte past them all
        {"\x1f \x20", "\\x1f  "},
        {"\xdf\xbf \xe0\xa0\x80 \xf0\x90\x80\x80", "\xdf\xbf \xe0\xa0\x80 \xf0\x90\x80\x80"},
        {"\xed\x9f\xbf \xf4\x8f\xbf\xbf", "\xed\x9f\xbf \xf4\x8f\xbf\xbf"},
        {"\xf5\x80\x80\x80", "\\xf5\\x80\\x80\\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownText(c.text), c.shown) << c.text;
}

TEST(ShownText, CutsBetweenCharactersAtTheBound) {
    const std::string most(MaxShownBytes, 'a');
    EXPECT_EQ(ShownText(most), most);
    EXPECT_EQ(ShownText(most + "b"), most + "…");
    EXPECT_EQ(ShownText(std::string(60 << 20, 'a')), most + "…");
    // An escape or a character that would not fit whole is left out whole.
    const std::string less(MaxShownBytes - 1, 'a');
    EXPECT_EQ(ShownText(less + "\n"), less + "…");
    EXPECT_EQ(ShownText(less + "\xc3\xa9"), less + "…");
    EXPECT_EQ(ShownText(less + "b"), less + "b");
}

} // namespace
