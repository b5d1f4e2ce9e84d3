#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "relay/IrcMessage.h"
#include "relay/PaceWindow.h"
#include "relay/Refusal.h"

namespace vellaro {

// How the relay reaches the channel: its own IRC connection, or the IRC
// client the user already runs.
enum class RelayVia { Irc, Weechat, Irssi, Hexchat };

struct RelayOptions {
    RelayVia via = RelayVia::Irc;
    std::string host;
    std::uint16_t port = 0; // 6667, or 6697 with TLS, when not given
    std::string nick;
    std::string channel;
    bool tls = false;
    std::string caFile; // a private authority's certificates, PEM
    std::string service = "mIRC";
    bool throttle = true;     // the relay's own flood pacing: with --via irc alone
    int timeoutSeconds = 60;  // for the server's welcome, and for its answer to a PING
    std::string passwordFile; // the server password's file, when not from the environment
    // Through a client:
    std::string buffer;  // WeeChat's buffer, "irc.NETWORK.#CHANNEL"
    std::string fifo;    // WeeChat's FIFO; empty: found where WeeChat puts it
    std::string network; // irssi's tag or HexChat's name of the network; empty: any
    std::string socket;  // the irssi script's socket; empty: ~/.irssi/vellaro.sock
    // The bytes of "nick!user@host" assumed, unseen through a client.
    std::size_t prefixLength = LongestIrcSourceBytes;
    // Cells in the reader's own colours where the picture has black on white,
    // rather than every run in explicit colours.
    bool themeColours = false;
    // At most so many messages in any window of so many seconds, for a
    // channel's flood rule stricter than the server's.
    std::optional<PaceLimit> pace;
    // Asks the relay serving service to stop its plays, and ends.
    bool stop = false;
    bool help = false;
    bool version = false;
};

// One argument and where it came from: the command line, or a line of a
// configuration file.
struct RelayArgument {
    std::string text;
    std::string origin;    // "FILE:LINE" for a file's line, empty for the command line
    std::string directory; // what a relative path in it is relative to; empty: the current one
};

// The options of the arguments, or why they are wrong. An option may come as
// "--name value" or "--name=value"; the last one given counts. A refusal that
// concerns one argument starts with its origin ("relay.conf:3: ...").
std::variant<RelayOptions, Refusal> ParseRelayArguments(const std::vector<RelayArgument>& args);

// The same for a command line (without the program name).
std::variant<RelayOptions, Refusal> ParseRelayArguments(const std::vector<std::string>& args);

extern const char* const RelayUsage;

} // namespace vellaro
