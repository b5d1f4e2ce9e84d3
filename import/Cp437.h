#pragma once

#include <cstdint>

namespace vellaro {

// The character that code page 437, in which ANSI art is drawn, shows for
// byte: for 1-31 and 127 the symbols a PC's screen showed for them.
char32_t Cp437ToUnicode(std::uint8_t byte);

} // namespace vellaro
