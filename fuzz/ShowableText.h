#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What the harnesses ask of text that a log or a terminal shows.

// Whether text is well-formed UTF-8 (as far as its lead and continuation bytes go).
inline bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = std::uint8_t(text[i]);
        const std::size_t extra = lead < 0x80                   ? 0
                                  : lead >= 0xC2 && lead < 0xE0 ? 1
                                  : lead >= 0xE0 && lead < 0xF0 ? 2
                                  : lead >= 0xF0 && lead < 0xF5 ? 3
                                                                : 9;
        if (extra == 9 || text.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((std::uint8_t(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

// Whether a terminal shows text as it is: well-formed UTF-8 without control
// characters (C0, DEL, and C1, which is C2 80 to C2 9F).
inline bool IsShowable(std::string_view text) {
    if (!IsUtf8(text))
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = std::uint8_t(text[i]);
        if (byte < 0x20 || byte == 0x7F ||
            (byte == 0xC2 && i + 1 < text.size() && std::uint8_t(text[i + 1]) < 0xA0))
            return false;
    }
    return true;
}
