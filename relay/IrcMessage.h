#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellaro {

// The protocol's limit on a line, CR LF included, in both directions.
inline constexpr std::size_t IrcLineLimit = 512;

// One line from the server: ":prefix COMMAND params... :trailing".
struct IrcMessage {
    std::string prefix; // without the colon; empty when none
    std::string command;
    std::vector<std::string> params; // the trailing one last, without its colon
};

// Parses a line without its CR LF; message tags are skipped. Nothing for a
// line without a command.
std::optional<IrcMessage> ParseIrcMessage(std::string_view line);

// The nick of a prefix "nick!user@host".
std::string_view PrefixNick(std::string_view prefix);

// Whether two nicks or channel names are the same to the server
// (RFC 1459 case mapping).
bool SameIrcName(std::string_view a, std::string_view b);

// The most bytes of text that a PRIVMSG to channel may carry so that the line
// the server relays to the other members, ":source PRIVMSG channel :text" and
// CR LF, stays within IrcLineLimit; source is the sender's "nick!user@host".
// What the sender itself sends is shorter. 0 when nothing fits.
std::size_t PrivmsgTextBudget(std::string_view source, std::string_view channel);

// As PrivmsgTextBudget, for a source of sourceBytes bytes, whatever it holds.
std::size_t PrivmsgTextBudgetFor(std::size_t sourceBytes, std::string_view channel);

// The longest "nick!user@host" that networks give in practice: a nick of 30
// bytes, a user name of 10 and a host of 63. What a client that plays for the
// relay is known as is not seen, so this much is assumed.
inline constexpr std::size_t LongestIrcSourceBytes = 30 + 1 + 10 + 1 + 63;

// "PRIVMSG channel :text" with CR LF.
std::string PrivmsgLine(std::string_view channel, std::string_view text);

// Whether text can go into a line as a parameter: no CR, LF or NUL.
bool IsSafeIrcText(std::string_view text);

} // namespace vellaro
