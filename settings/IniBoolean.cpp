#include "settings/IniBoolean.h"

#include <string>

#include "platform/AsciiText.h"

namespace vellaro {

namespace {

int digitValue(char c, int base) {
    int value = 16;
    if (IsAsciiDigit(c))
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

} // namespace

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
    std::string spelled(text);
    // Done before blanks are skipped, so "0x1F" becomes "$1F" and gives 1 * 16 + 15 = 31, while "
    // 0x1F" fails at the "x".
    if (spelled.size() > 2 && spelled[0] == '0' && (spelled[1] == 'x' || spelled[1] == 'X'))
        spelled.replace(0, 2, "$");

    std::string_view rest = spelled;
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    int base = 10;
    bool negative = false;
    if (!rest.empty() && rest.front() == '$') {
        base = 16;
        rest.remove_prefix(1);
    } else if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty())
        return std::nullopt;

    // Gathered as a magnitude, so that -2147483648 fits as well.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t magnitude = 0;
    for (const char c : rest) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Checked after each digit, so the 64-bit magnitude cannot overflow however long the text
        // is.
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

bool ParseIniBoolean(std::string_view text, bool fallback) {
    const auto value = ParseIniInteger(text);
    return value ? *value != 0 : fallback;
}

} // namespace vellaro
