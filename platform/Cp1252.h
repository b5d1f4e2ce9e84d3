#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellaro {

// The Windows-1252 code page, in which picture cells hold their characters.
// The five bytes it leaves undefined map to the C1 control characters of the
// same value, as Windows maps them.

// The Unicode character of a cell byte.
char32_t Cp1252ToUnicode(std::uint8_t byte);

// The cell byte of a Unicode character, or nothing when the code page has none.
std::optional<std::uint8_t> UnicodeToCp1252(char32_t ch);

// Windows-1252 bytes as UTF-8 text.
std::string Cp1252ToUtf8(std::string_view bytes);

// True for the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D).
bool IsUndefinedCp1252(std::uint8_t byte);

// Windows-1252 bytes as UTF-8 text for other programs to show: as
// Cp1252ToUtf8, but the five undefined bytes become U+FFFD, the replacement
// character, and not C1 controls (DCS, OSC among them) that a terminal obeys.
std::string Cp1252ToShownUtf8(std::string_view bytes);

} // namespace vellaro
