#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vellaro {

// The integer that a settings value spells: optional leading blanks, then an
// optional "+" or "-" and decimal digits, or "$" and hexadecimal digits in
// either case, with nothing after them; a text longer than two characters that
// starts with "0x" or "0X" is read as "$" and the rest. Nothing when the text
// is anything else or its value does not fit in a signed 32-bit integer.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

// On when text is a non-zero integer, off when it is zero, fallback when it is
// not an integer at all (an empty value among them).
bool ParseIniBoolean(std::string_view text, bool fallback);

} // namespace vellaro
