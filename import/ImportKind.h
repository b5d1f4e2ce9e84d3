#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vellaro {

// How an input is read as it looks elsewhere.
enum class ImportKind : std::uint8_t { Ansi, Irc, Auto };

// The kind that Auto takes for a file named name holding bytes: ANSI for the
// extensions ".ans", ".asc" and ".diz" in any case, or a file that carries a
// SAUCE record; IRC otherwise. Ansi and Irc are returned as they are.
ImportKind ResolveImportKind(ImportKind kind, std::string_view name,
                             std::span<const std::uint8_t> bytes);

} // namespace vellaro
