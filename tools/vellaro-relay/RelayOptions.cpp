#include "RelayOptions.h"

#include "IrcMessage.h"
#include "WeechatFifo.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace vellaro {

const char* const RelayUsage =
    "Usage: vellaro-relay --server HOST[:PORT] --nick NICK --channel CHANNEL\n"
    "                     [--tls] [--ca-file FILE] [--no-throttle] [--timeout SECONDS]\n"
    "                     [--service NAME] [--theme-colours]\n"
    "       vellaro-relay --via weechat --buffer irc.NETWORK.#CHANNEL [--fifo PATH]\n"
    "       vellaro-relay --via irssi --channel CHANNEL [--network TAG] [--socket PATH]\n"
    "       vellaro-relay --via hexchat --channel CHANNEL [--network NAME]\n"
    "                     with another client: [--prefix-length N] [--service NAME]\n"
    "                     [--theme-colours]\n"
    "\n"
    "Plays in CHANNEL the pictures that the editor's \"Play !\" sends to the DDE\n"
    "service NAME (default mIRC): through an IRC connection of its own (--via irc,\n"
    "the default), or as your own messages through the IRC client you run.\n"
    "\n"
    "  --server HOST[:PORT]  the server; PORT defaults to 6667, or 6697 with --tls\n"
    "                        (an IPv6 address goes in brackets: [::1]:6667)\n"
    "  --tls                 connect with TLS, verifying the certificate and host name\n"
    "  --ca-file FILE        also trust the certificate authorities in FILE (PEM)\n"
    "  --no-throttle         pace lines by DELAY alone, for servers without flood limits\n"
    "  --timeout SECONDS     how long to wait for the server's welcome, and for its answer\n"
    "                        when it has been quiet for long (default 60)\n"
    "  --via CLIENT          irc, weechat, irssi or hexchat\n"
    "  --buffer NAME         WeeChat's buffer of the channel\n"
    "  --fifo PATH           WeeChat's FIFO (default: found where WeeChat puts it)\n"
    "  --network NAME        the network in irssi or HexChat (default: the one in CHANNEL)\n"
    "  --socket PATH         the socket of irssi's script (default ~/.irssi/vellaro.sock)\n"
    "  --prefix-length N     the bytes of your nick!user@host on that network (default 105)\n"
    "  --theme-colours       leave black on white to each reader's own colours\n"
    "  --help                show this text\n"
    "  --version             show the version\n"
    "\n"
    "With --via irc, a server password is taken from the environment variable\n"
    "VELLARO_IRC_PASSWORD.\n";

namespace {

// A decimal number from least to most, the whole text.
std::optional<int> parseNumber(std::string_view text, int least, int most) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

struct Server {
    std::string host;
    std::uint16_t port = 0; // none given
};

std::optional<Server> parseServer(std::string_view rest) {
    Server server;
    std::optional<std::string_view> port;
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        server.host = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
        if (!rest.empty() && !rest.starts_with(':'))
            return std::nullopt;
        if (!rest.empty())
            port = rest.substr(1);
    } else if (const std::size_t colon = rest.find(':');
               colon != std::string_view::npos &&
               rest.find(':', colon + 1) == std::string_view::npos) {
        server.host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
    } else {
        server.host = rest; // a name, or an IPv6 address without a port
    }
    if (port) {
        const auto number = parseNumber(*port, 1, 65535);
        if (!number)
            return std::nullopt;
        server.port = std::uint16_t(*number);
    }
    if (server.host.empty())
        return std::nullopt;
    return server;
}

// Nothing that would end the parameter or the line early.
bool isWord(const std::string& text) {
    return !text.empty() && IsSafeIrcText(text) && text.find(' ') == std::string::npos;
}

bool isNick(const std::string& nick) {
    return isWord(nick) && nick.find_first_of(",:!@#&*?") == std::string::npos;
}

bool isChannel(const std::string& channel) {
    return isWord(channel) && std::string_view("#&+!").find(channel[0]) != std::string_view::npos &&
           channel.size() > 1 && channel.find_first_of(",\x07") == std::string::npos;
}

// Which --via an option applies to.
enum ViaMask : unsigned {
    Irc = 1 << unsigned(RelayVia::Irc),
    Weechat = 1 << unsigned(RelayVia::Weechat),
    Irssi = 1 << unsigned(RelayVia::Irssi),
    Hexchat = 1 << unsigned(RelayVia::Hexchat),
    Clients = Weechat | Irssi | Hexchat,
    All = Irc | Clients,
};

struct Option {
    const char* name;
    unsigned vias;
    std::string* value; // null for a flag
    bool* flag;
};

const char* viaName(RelayVia via) {
    switch (via) {
    case RelayVia::Weechat:
        return "weechat";
    case RelayVia::Irssi:
        return "irssi";
    case RelayVia::Hexchat:
        return "hexchat";
    case RelayVia::Irc:
        break;
    }
    return "irc";
}

std::optional<RelayVia> parseVia(std::string_view name) {
    for (const RelayVia via :
         {RelayVia::Irc, RelayVia::Weechat, RelayVia::Irssi, RelayVia::Hexchat})
        if (name == viaName(via))
            return via;
    return std::nullopt;
}

bool isPath(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

// The options of a client: its channel, or WeeChat's buffer, and its network.
std::optional<Refusal> checkClient(const RelayOptions& options) {
    if (options.via == RelayVia::Weechat) {
        if (!ParseWeechatBuffer(options.buffer))
            return Refusal{options.buffer.empty()
                               ? std::string("--via weechat needs --buffer irc.NETWORK.#CHANNEL")
                               : "--buffer " + options.buffer +
                                     " is not a buffer irc.NETWORK.#CHANNEL"};
        if (!options.fifo.empty() && !isPath(options.fifo))
            return Refusal{"--fifo is not a path"};
        return std::nullopt;
    }
    if (!isChannel(options.channel))
        return Refusal{options.channel.empty()
                           ? "--via " + std::string(viaName(options.via)) + " needs --channel"
                           : "--channel " + options.channel + " is not a channel name"};
    if (!options.network.empty() && !isWord(options.network))
        return Refusal{"--network " + options.network + " is not a network's name"};
    if (!options.socket.empty() && !isPath(options.socket))
        return Refusal{"--socket is not a path"};
    return std::nullopt;
}

} // namespace

std::variant<RelayOptions, Refusal> ParseRelayArguments(const std::vector<std::string>& args) {
    RelayOptions options;
    std::string via, server, timeout, prefixLength;
    bool tls = false, noThrottle = false;
    const Option known[] = {
        {"--via", All, &via, nullptr},
        {"--server", Irc, &server, nullptr},
        {"--nick", Irc, &options.nick, nullptr},
        {"--tls", Irc, nullptr, &tls},
        {"--ca-file", Irc, &options.caFile, nullptr},
        {"--no-throttle", Irc, nullptr, &noThrottle},
        {"--timeout", Irc, &timeout, nullptr},
        {"--channel", Irc | Irssi | Hexchat, &options.channel, nullptr},
        {"--buffer", Weechat, &options.buffer, nullptr},
        {"--fifo", Weechat, &options.fifo, nullptr},
        {"--network", Irssi | Hexchat, &options.network, nullptr},
        {"--socket", Irssi, &options.socket, nullptr},
        {"--prefix-length", Clients, &prefixLength, nullptr},
        {"--service", All, &options.service, nullptr},
        {"--theme-colours", All, nullptr, &options.themeColours},
    };
    std::vector<const Option*> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        }
        if (arg == "--version") {
            options.version = true;
            return options;
        }
        const auto option = std::find_if(std::begin(known), std::end(known),
                                         [&](const Option& o) { return arg == o.name; });
        if (option == std::end(known))
            return Refusal{"unknown argument " + arg};
        given.push_back(option);
        if (option->flag) {
            *option->flag = true;
            continue;
        }
        if (i + 1 >= args.size())
            return Refusal{arg + " needs a value"};
        *option->value = args[++i];
    }

    if (!via.empty()) {
        const auto parsed = parseVia(via);
        if (!parsed)
            return Refusal{"--via " + via + " is not one of irc, weechat, irssi, hexchat"};
        options.via = *parsed;
    }
    for (const Option* option : given)
        if (!(option->vias & (1u << unsigned(options.via))))
            return Refusal{std::string(option->name) + " does not apply to --via " +
                           viaName(options.via)};
    options.tls = tls;
    // Through a client, the client's own flood queue paces what it sends.
    options.throttle = options.via == RelayVia::Irc && !noThrottle;
    if (!prefixLength.empty()) {
        const auto bytes = parseNumber(prefixLength, 1, 400);
        if (!bytes)
            return Refusal{"--prefix-length " + prefixLength +
                           " is not a number of bytes from 1 to 400"};
        options.prefixLength = std::size_t(*bytes);
    }
    if (options.via != RelayVia::Irc) {
        if (auto refusal = checkClient(options))
            return std::move(*refusal);
        return options;
    }

    if (server.empty() || options.nick.empty() || options.channel.empty())
        return Refusal{"--server, --nick and --channel are required"};
    const auto parsedServer = parseServer(server);
    if (!parsedServer)
        return Refusal{"--server " + server + " is not HOST[:PORT]"};
    options.host = parsedServer->host;
    options.port = parsedServer->port != 0 ? parsedServer->port : options.tls ? 6697 : 6667;
    if (!isNick(options.nick))
        return Refusal{"--nick " + options.nick + " is not a nickname"};
    if (!isChannel(options.channel))
        return Refusal{"--channel " + options.channel + " is not a channel name"};
    if (!timeout.empty()) {
        // A whole number of seconds, 1 to a day.
        const auto seconds = parseNumber(timeout, 1, 86400);
        if (!seconds)
            return Refusal{"--timeout " + timeout + " is not a number of seconds from 1 to 86400"};
        options.timeoutSeconds = *seconds;
    }
    if (!options.caFile.empty() && !options.tls)
        return Refusal{"--ca-file needs --tls"};
    return options;
}

} // namespace vellaro
