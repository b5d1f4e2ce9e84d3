#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "relay/Refusal.h"

namespace vellaro {

// A "/play PATH DELAY" command as the editor pokes it.
struct PlayCommand {
    std::string path;             // the file's name, bytes as sent
    std::uint32_t delayMs = 1000; // the least gap between lines
    friend bool operator==(const PlayCommand&, const PlayCommand&) = default;
};

// For a failed check to show which command it got.
std::ostream& operator<<(std::ostream& out, const PlayCommand& command);

// The longest DELAY accepted, in milliseconds: what a timer can wait.
inline constexpr std::uint32_t MaxPlayDelayMs = 2147483647;

// Reads poked CF_TEXT data, which ends at its first zero byte (or at its end
// without one). "/play" in any case, one or more spaces, then PATH DELAY:
// DELAY is the last space-separated word, decimal milliseconds, 1000 when it
// is missing or empty; PATH is everything before that last space, spaces
// allowed. A single word after "/play" is the PATH. Anything else is refused,
// what came in shown by ShownText in the reason.
std::variant<PlayCommand, Refusal> ParsePlayCommand(std::string_view data);

} // namespace vellaro
