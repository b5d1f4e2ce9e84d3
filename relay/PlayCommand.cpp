/*
 * Cuts the poked text at its first NUL, strips /play and the spaces after it, and splits the rest
 * at its last space into path and delay.
 */
#include "relay/PlayCommand.h"

#include <cstddef>

#include "platform/AsciiText.h"
#include "platform/ShownText.h"

namespace vellaro {

namespace {

bool startsWithPlay(std::string_view text) {
    constexpr std::string_view play = "/play";
    return SameAsciiText(text.substr(0, play.size()), play);
}

} // namespace

std::variant<PlayCommand, Refusal> ParsePlayCommand(std::string_view data) {
    std::string_view text = data.substr(0, data.find('\0'));
    if (!startsWithPlay(text))
        return Refusal{"not a /play command"};
    text.remove_prefix(5);
    // Without this, /playful would pass as the command.
    if (text.empty() || text.front() != ' ')
        return Refusal{"not a /play command"};
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return Refusal{"/play names no file"};
    text.remove_prefix(start);

    PlayCommand command;
    // Searching from the end lets paths hold spaces: "my file.txt 500" gives my file.txt and 500,
    // whereas "my file.txt" alone takes file.txt as DELAY and is refused.
    const std::size_t lastSpace = text.rfind(' ');
    if (lastSpace == std::string_view::npos) {
        command.path = text;
        return command;
    }
    command.path = text.substr(0, lastSpace);
    const std::string_view delay = text.substr(lastSpace + 1);
    if (delay.empty())
        return command;
    std::uint64_t value = 0;
    for (const char ch : delay) {
        if (ch < '0' || ch > '9')
            return Refusal{"DELAY \"" + ShownText(delay) + "\" is not a number"};
        value = value * 10 + std::uint64_t(ch - '0');
        // Checked after each digit, so value is at most 2147483647 before the next one and the
        // 64-bit product cannot overflow.
        if (value > MaxPlayDelayMs)
            return Refusal{"DELAY " + ShownText(delay) + " is too long"};
    }
    command.delayMs = std::uint32_t(value);
    return command;
}

std::ostream& operator<<(std::ostream& out, const PlayCommand& command) {
    return out << "{\"" << command.path << "\" " << command.delayMs << " ms}";
}

} // namespace vellaro
