#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellaro::test {

// One character as a reader of a channel sees it.
struct ShownChar {
    char32_t ch = 0;
    int fore = -1; // -1: the reader's default colour
    int back = -1;
    unsigned flags = 0; // bold 1, italic 2, underline 4, strike 8, mono 16, reverse 32

    friend bool operator==(const ShownChar&, const ShownChar&) = default;
};

// The characters of one UTF-8 message text, as IRC clients show them; an
// oracle kept apart from the relay's own code.
std::vector<ShownChar> ReadIrcText(std::string_view utf8);

// Both texts read one after the other, each from the default style: what a
// reader sees of a line that came split.
std::vector<ShownChar> ReadIrcTexts(const std::vector<std::string>& texts);

// Empty when a and b look the same to a reader (the foreground of a plain
// space is not seen); otherwise where they first differ.
std::string LookDifference(const std::vector<ShownChar>& a, const std::vector<ShownChar>& b);

} // namespace vellaro::test
