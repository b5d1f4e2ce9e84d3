#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellaro {

// The most bytes of a text from outside that a log line or a refusal shows.
inline constexpr std::size_t MaxShownBytes = 200;

// text, which came from outside (a server, a poke, a file's name), made safe
// to show on a terminal, in a log or in an error message: every control
// character (C0, DEL, C1) and every byte that is not part of well-formed UTF-8
// is written as an escape ("\n", "\r", "\t", "\x1b", ...), and if the result
// would exceed MaxShownBytes it is cut there, between characters, and "…"
// follows. The result is well-formed UTF-8.
std::string ShownText(std::string_view text);

// The same, cut at maxBytes instead of MaxShownBytes: for a text that holds a
// program's own words besides what came from outside.
std::string ShownText(std::string_view text, std::size_t maxBytes);

} // namespace vellaro
