#pragma once

#include <cstddef>
#include <string_view>

namespace vellaro {

// Whether the byte or character is one of the digits 0 to 9.
constexpr bool IsAsciiDigit(int ch) {
    return ch >= '0' && ch <= '9';
}

// The letter in lower case when it is an ASCII capital; any other byte as it is.
constexpr char LowerAscii(char ch) {
    return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
}

// Whether a and b are equal but for the case of ASCII letters, as Windows
// compares the names of INI sections and keys and of DDE services and topics.
constexpr bool SameAsciiText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

} // namespace vellaro
