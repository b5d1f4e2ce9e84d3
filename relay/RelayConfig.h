#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "relay/Refusal.h"
#include "relay/RelayOptions.h"

namespace vellaro {

// A configuration file holds the relay's options one a line: "key = value",
// or a bare "key" for an option without a value, the key being the option's
// long name without "--". Blank lines and lines starting with "#" or ";" are
// left out; blanks around keys and values, and a CR before the LF, do not
// count. A line gives the argument "--key=value" (or "--key"), which the
// command line's parser then reads: every option of the command line works in
// the file the same way. Relative paths in a file's values are relative to
// the file's directory.

// The largest configuration file read.
inline constexpr std::size_t MaxRelayConfigBytes = 64 * 1024;

// The arguments of the lines of text, the content of the file path; refused,
// naming path and the line, for a line that gives no option.
std::variant<std::vector<RelayArgument>, Refusal> ParseRelayConfig(std::string_view text,
                                                                   const std::string& path);

// The command line with each "--config FILE" (or "--config=FILE") replaced by
// the arguments of FILE, so that the options after it override the file's;
// refused when a file cannot be read, holds more than MaxRelayConfigBytes or
// has a wrong line.
std::variant<std::vector<RelayArgument>, Refusal>
ExpandRelayConfigs(const std::vector<std::string>& commandLine);

} // namespace vellaro
