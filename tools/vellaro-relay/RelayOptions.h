#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "IrcMessage.h"
#include "Refusal.h"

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
    bool throttle = true;    // the relay's own flood pacing: with --via irc alone
    int timeoutSeconds = 60; // for the server's welcome, and for its answer to a PING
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
    bool help = false;
    bool version = false;
};

// The options of a command line (without the program name), or why it is wrong.
std::variant<RelayOptions, Refusal> ParseRelayArguments(const std::vector<std::string>& args);

extern const char* const RelayUsage;

} // namespace vellaro
