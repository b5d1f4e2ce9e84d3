#include "platform/ShownText.h"

#include <cstdint>

namespace vellaro {

namespace {

bool isContinuation(std::string_view text, std::size_t i) {
    return i < text.size() && (std::uint8_t(text[i]) & 0xC0) == 0x80;
}

// The length of the printable character that text starts with, well-formed
// UTF-8; 0 for a control character or a byte that does not start one.
std::size_t printableLength(std::string_view text) {
    const auto lead = std::uint8_t(text[0]);
    const auto second = text.size() > 1 ? std::uint8_t(text[1]) : 0;
    if (lead >= 0x20 && lead < 0x7F)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        // C2 80 to C2 9F are the C1 controls.
        return isContinuation(text, 1) && !(lead == 0xC2 && second < 0xA0) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF)
        // No overlong forms (E0 below A0), no surrogates (ED from A0).
        return isContinuation(text, 1) && isContinuation(text, 2) &&
                       !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second >= 0xA0)
                   ? 3
                   : 0;
    if (lead >= 0xF0 && lead <= 0xF4)
        // No overlong forms (F0 below 90), nothing past U+10FFFF (F4 from 90).
        return isContinuation(text, 1) && isContinuation(text, 2) && isContinuation(text, 3) &&
                       !(lead == 0xF0 && second < 0x90) && !(lead == 0xF4 && second >= 0x90)
                   ? 4
                   : 0;
    return 0;
}

std::string escape(char ch) {
    switch (ch) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        static constexpr char hex[] = "0123456789abcdef";
        const auto byte = std::uint8_t(ch);
        return {'\\', 'x', hex[byte >> 4], hex[byte & 0xF]};
    }
}

} // namespace

std::string ShownText(std::string_view text) {
    return ShownText(text, MaxShownBytes);
}

std::string ShownText(std::string_view text, std::size_t maxBytes) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = printableLength(text.substr(i));
        const std::string piece = length ? std::string(text.substr(i, length)) : escape(text[i]);
        if (shown.size() + piece.size() > maxBytes) {
            shown += "…";
            break;
        }
        shown += piece;
        i += length ? length : 1;
    }
    return shown;
}

} // namespace vellaro
