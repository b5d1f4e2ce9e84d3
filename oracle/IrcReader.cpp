/*
 * Replays the formatting codes of a message and records each visible character with the style in
 * force at that point. ReadIrcText first decodes the bytes to code points, then walks them with
 * one running style, which the codes change and the other characters copy. LookDifference compares
 * two such lists, so texts whose codes differ but whose appearance is the same come out equal.
 */
#include "oracle/IrcReader.h"

#include <cstddef>
#include <cstdint>

#include "platform/AsciiText.h"
#include "platform/IrcFormattingBytes.h"

namespace vellaro::test {

namespace {

// Expects well-formed UTF-8: the lead byte alone decides the length, and the bytes after it are
// not checked. The bound in the inner loop keeps a sequence cut off by the end from reading past
// it.
std::vector<char32_t> codePoints(std::string_view utf8) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = std::uint8_t(utf8[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + std::size_t(k) < utf8.size(); ++k)
            point = (point << 6) | (std::uint8_t(utf8[i + std::size_t(k)]) & 0x3F);
        points.push_back(point);
        i += std::size_t(extra) + 1;
    }
    return points;
}

bool digit(const std::vector<char32_t>& p, std::size_t i) {
    return i < p.size() && IsAsciiDigit(int(p[i]));
}

} // namespace

std::vector<ShownChar> ReadIrcText(std::string_view utf8) {
    const std::vector<char32_t> p = codePoints(utf8);
    std::vector<ShownChar> shown;
    ShownChar style;
    std::size_t i = 0;
    // The caller must have checked that p[i] is a digit. At most two digits are taken, so "123"
    // gives 12 and leaves the 3 as text.
    const auto twoDigits = [&] {
        int n = int(p[i++] - U'0');
        if (digit(p, i))
            n = n * 10 + int(p[i++] - U'0');
        return n;
    };
    while (i < p.size()) {
        const char32_t c = p[i];
        unsigned toggle = 0;
        switch (c) {
        case IrcBoldByte:
            toggle = 1;
            break;
        case IrcItalicByte:
            toggle = 2;
            break;
        case IrcUnderlineByte:
            toggle = 4;
            break;
        case IrcStrikeByte:
            toggle = 8;
            break;
        case IrcMonospaceByte:
            toggle = 16;
            break;
        case IrcReverseByte:
            toggle = 32;
            break;
        default:
            break;
        }
        if (toggle) {
            // Exclusive or, so that the same code a second time switches the attribute off again.
            style.flags ^= toggle;
            ++i;
        } else if (c == char32_t(IrcResetByte)) {
            style = ShownChar{};
            ++i;
        } else if (c == char32_t(IrcColorByte)) {
            ++i;
            // A colour code without a number resets both colours but keeps the flags. A comma
            // right after it is shown as text.
            if (!digit(p, i)) {
                style.fore = style.back = -1;
                continue;
            }
            style.fore = twoDigits();
            // The comma belongs to the code only when a digit follows: "4,5" sets both colours,
            // while "4,x" sets the foreground, keeps the background and shows ",x".
            if (i + 1 < p.size() && p[i] == U',' && digit(p, i + 1)) {
                ++i;
                style.back = twoDigits();
            }
        } else {
            ShownChar one = style;
            one.ch = c;
            shown.push_back(one);
            ++i;
        }
    }
    return shown;
}

std::vector<ShownChar> ReadIrcTexts(const std::vector<std::string>& texts) {
    std::vector<ShownChar> all;
    for (const std::string& text : texts) {
        const auto part = ReadIrcText(text);
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

std::string LookDifference(const std::vector<ShownChar>& a, const std::vector<ShownChar>& b) {
    const auto describe = [](const ShownChar& c) {
        return "U+" + std::to_string(unsigned(c.ch)) + " " + std::to_string(c.fore) + "," +
               std::to_string(c.back) + " flags " + std::to_string(c.flags);
    };
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Copies, so that the foreground can be evened out below while the report still gives the
        // real colours. Testing the flags of x is enough, as differing flags make the comparison
        // fail anyway.
        ShownChar x = a[i], y = b[i];
        // Underline, strike-through and reverse show a space's foreground.
        if (x.ch == U' ' && y.ch == U' ' && !(x.flags & (4 | 8 | 32)))
            x.fore = y.fore = 0;
        if (!(x == y))
            return "at " + std::to_string(i) + ": " + describe(a[i]) + " vs " + describe(b[i]);
    }
    if (a.size() != b.size())
        return "lengths " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
    return {};
}

} // namespace vellaro::test
