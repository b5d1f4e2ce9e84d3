/*
 * Turns arguments into checked RelayOptions in two stages: readArguments matches each one to a
 * table and stores its raw text, then the checks convert the values and test them against each
 * other. Options may therefore come in any sequence, even --via or --tls after those that depend
 * on them. ReadArguments is the state passed along, with a record of where each option was given,
 * so that a refusal can name the line of a configuration file. --help, --version and --stop end
 * the work early. Files named by --config must be expanded beforehand, as the table has no such
 * option.
 */
#include "relay/RelayOptions.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/DirectoryEntries.h"
#include "platform/ShownText.h"
#include "relay/IrcMessage.h"
#include "relay/WeechatFifo.h"

namespace vellaro {

// The defaults and ranges quoted here are literals, so a change to the ports in checkIrc, for one,
// has to be made in this text too.
const char* const RelayUsage =
    "Usage: vellaro-relay --server HOST[:PORT] --nick NICK --channel CHANNEL\n"
    "                     [--tls] [--ca-file FILE] [--no-throttle] [--timeout SECONDS]\n"
    "                     [--password-file FILE] [--service NAME] [--theme-colours]\n"
    "                     [--pace LINES/SECONDS]\n"
    "       vellaro-relay --via weechat --buffer irc.NETWORK.#CHANNEL [--fifo PATH]\n"
    "       vellaro-relay --via irssi --channel CHANNEL [--network TAG] [--socket PATH]\n"
    "       vellaro-relay --via hexchat --channel CHANNEL [--network NAME]\n"
    "                     with another client: [--prefix-length N] [--service NAME]\n"
    "                     [--theme-colours] [--pace LINES/SECONDS]\n"
    "       vellaro-relay --config FILE [OPTION]...\n"
    "       vellaro-relay --stop [--service NAME]\n"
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
    "  --password-file FILE  send the first line of FILE as the server password; FILE\n"
    "                        must be a regular file of yours that only you may read\n"
    "  --via CLIENT          irc, weechat, irssi or hexchat\n"
    "  --buffer NAME         WeeChat's buffer of the channel\n"
    "  --fifo PATH           WeeChat's FIFO (default: found where WeeChat puts it)\n"
    "  --network NAME        the network in irssi or HexChat (default: the one in CHANNEL)\n"
    "  --socket PATH         the socket of irssi's script (default ~/.irssi/vellaro.sock)\n"
    "  --prefix-length N     the bytes of your nick!user@host on that network (default 105)\n"
    "  --theme-colours       leave black on white to each reader's own colours\n"
    "  --pace LINES/SECONDS  send at most LINES messages in any SECONDS, for a channel\n"
    "                        whose flood rule is stricter than the server's\n"
    "  --stop                stop the play under way and those queued in the relay\n"
    "                        serving NAME, which goes on serving\n"
    "  --config FILE         read options from FILE, one a line: \"key = value\" or a\n"
    "                        bare \"key\", the key being the option's name without --;\n"
    "                        the options after --config override it\n"
    "  --help                show this text\n"
    "  --version             show the version\n"
    "\n"
    "With --via irc, a server password is taken from the environment variable\n"
    "VELLARO_IRC_PASSWORD, or from --password-file, not both.\n";

namespace {

// A decimal number from least to most, the whole text.
std::optional<int> parseNumber(std::string_view text, int least, int most) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports overflow through error and stops at the first character it cannot use, so
    // comparing end with the end of the text refuses "12a". A minus sign is read, but the negative
    // value then falls below least, which is 1 in the calls here.
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

struct Server {
    std::string host;
    std::uint16_t port = 0; // none given
};

// Exactly one colon outside brackets separates a port: example:7000 gives example and 7000, while
// ::1 has two colons and is all host.
std::optional<Server> parseServer(std::string_view rest) {
    Server server;
    std::optional<std::string_view> port;
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        // For [::1]:6667, close is 4, so the host is the 3 characters ::1 and rest becomes :6667.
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
    // A trailing colon gives a port that is present but empty; parseNumber fails on it, so "host:"
    // is refused instead of getting the default port.
    if (port) {
        const auto number = parseNumber(*port, 1, 65535);
        if (!number)
            return std::nullopt;
        server.port = std::uint16_t(*number);
    }
    // Catches :6667 and [] alike.
    if (server.host.empty())
        return std::nullopt;
    return server;
}

// Nothing that would end the parameter or the line early.
bool isWord(const std::string& text) {
    return !text.empty() && IsSafeIrcText(text) && text.find(' ') == std::string::npos;
}

// In IRC a comma separates targets, ! and @ divide nick!user@host, and * and ? are wildcards in
// masks, so none of them may stand in a nick.
bool isNick(const std::string& nick) {
    return isWord(nick) && nick.find_first_of(",:!@#&*?") == std::string::npos;
}

bool isChannel(const std::string& channel) {
    // isWord comes first because it refuses an empty string, so channel[0] is a real character.
    // The size refuses a lone #, and a comma would name two channels in IRC.
    return isWord(channel) && std::string_view("#&+!").find(channel[0]) != std::string_view::npos &&
           channel.size() > 1 && channel.find_first_of(",\x07") == std::string::npos;
}

// Which --via an option applies to.
enum ViaMask : unsigned {
    // Each bit is 1 shifted by the RelayVia value, the formula checkVia tests with; another client
    // would need its bit here and its place in Clients.
    Irc = 1 << unsigned(RelayVia::Irc),
    Weechat = 1 << unsigned(RelayVia::Weechat),
    Irssi = 1 << unsigned(RelayVia::Irssi),
    Hexchat = 1 << unsigned(RelayVia::Hexchat),
    Clients = Weechat | Irssi | Hexchat,
    All = Irc | Clients,
};

// parseVia compares with these names too, so the spelling accepted and the one shown in refusals
// stay the same.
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

// "LINES/SECONDS".
std::optional<PaceLimit> parsePace(std::string_view text) {
    // Only the first slash splits; in 2/5/1 the rest, 5/1, then fails as a number.
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto lines = parseNumber(text.substr(0, slash), 1, 3600);
    const auto seconds = parseNumber(text.substr(slash + 1), 1, 3600);
    if (!lines || !seconds)
        return std::nullopt;
    // 20/60 becomes 20 lines in 60000 ms; the largest product, 3600000, fits an int.
    return PaceLimit{*lines, Millis(*seconds * 1000)};
}

// An embedded NUL would cut the path short once it is passed on as a C string.
bool isPath(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

// A refusal that concerns an argument starts with where it was given.
Refusal at(const std::string& origin, std::string reason) {
    // An empty origin means a typed argument and adds no prefix; otherwise the text reads like
    // relay.conf:3: --tls takes no value.
    return Refusal{origin.empty() ? std::move(reason) : origin + ": " + reason};
}

// What the arguments say, read but not yet checked against each other.
struct ReadArguments {
    RelayOptions options;
    // Kept as text until the checks convert them; an empty string counts as not given.
    std::string via, server, timeout, prefixLength, pace;
    bool noThrottle = false;
    struct Given {
        // Points to a string literal from the table in readArguments, so it stays valid after that
        // table is gone.
        const char* name;
        unsigned vias; // the --via it applies to
        std::string origin;
    };
    std::vector<Given> given; // in order

    // A refusal of an option's value names where it was given last: the line
    // of the file that gave it.
    Refusal refuse(std::string_view option, std::string reason) const {
        const auto last = std::find_if(given.rbegin(), given.rend(),
                                       [&](const Given& entry) { return option == entry.name; });
        return at(last == given.rend() ? std::string() : last->origin, std::move(reason));
    }
};

// Each argument's option and value; stops at --help or --version.
std::optional<Refusal> readArguments(const std::vector<RelayArgument>& args, ReadArguments& read) {
    RelayOptions& options = read.options;
    struct Option {
        const char* name;
        unsigned vias;                // the --via it applies to
        std::string* value = nullptr; // null for a flag
        bool* flag = nullptr;
        bool path = false; // relative to the directory of the argument that gives it
    };
    // The pointers lead straight into read, so a match is stored without a branch for each option.
    // An entry has either a value or a flag. The mask is only recorded in this function, as --via
    // may still come.
    const Option known[] = {
        {"--via", All, &read.via},
        {"--server", Irc, &read.server},
        {"--nick", Irc, &options.nick},
        {"--channel", Irc | Irssi | Hexchat, &options.channel},
        {"--tls", Irc, nullptr, &options.tls},
        {"--ca-file", Irc, &options.caFile, nullptr, true},
        {"--no-throttle", Irc, nullptr, &read.noThrottle},
        {"--timeout", Irc, &read.timeout},
        {"--password-file", Irc, &options.passwordFile, nullptr, true},
        {"--buffer", Weechat, &options.buffer},
        {"--fifo", Weechat, &options.fifo, nullptr, true},
        {"--network", Irssi | Hexchat, &options.network},
        {"--socket", Irssi, &options.socket, nullptr, true},
        {"--prefix-length", Clients, &read.prefixLength},
        {"--service", All, &options.service},
        {"--theme-colours", All, nullptr, &options.themeColours},
        {"--pace", All, &read.pace},
        {"--stop", All, nullptr, &options.stop},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const RelayArgument& arg = args[i];
        // Returns at once: later arguments are not read, while a wrong one before this still
        // refuses.
        if (arg.text == "--help" || arg.text == "-h") {
            options.help = true;
            return std::nullopt;
        }
        if (arg.text == "--version") {
            options.version = true;
            return std::nullopt;
        }
        // Only arguments starting with -- are split at =; with npos the substr below takes the
        // whole argument as the name.
        const std::size_t equals =
            arg.text.starts_with("--") ? arg.text.find('=') : std::string::npos;
        const std::string_view name = std::string_view(arg.text).substr(0, equals);
        const auto option = std::find_if(std::begin(known), std::end(known),
                                         [&](const Option& entry) { return name == entry.name; });
        if (option == std::end(known))
            return at(arg.origin, "unknown argument " + ShownText(arg.text));
        read.given.push_back({option->name, option->vias, arg.origin});
        if (option->flag) {
            // Without this, --tls=no would turn TLS on.
            if (equals != std::string::npos)
                return at(arg.origin, std::string(name) + " takes no value");
            *option->flag = true;
            continue;
        }
        std::string value;
        if (equals != std::string::npos)
            value = arg.text.substr(equals + 1);
        else if (i + 1 < args.size() && args[i + 1].origin == arg.origin) // never the next line
            value = args[++i].text;
        else
            return at(arg.origin, ShownText(arg.text) + " needs a value");
        // Typed arguments have no directory and stay relative to the working directory. An empty
        // value is left empty, so that the checks of --fifo and --socket still see none given.
        if (option->path && !arg.directory.empty() && !value.empty() && !value.starts_with('/'))
            value = JoinPath(arg.directory, value);
        *option->value = std::move(value);
    }
    return std::nullopt;
}

// --stop with --service alone; a pace, however the relay plays.
std::optional<Refusal> checkStopAndPace(ReadArguments& read) {
    RelayOptions& options = read.options;
    // Looks at which options were given, not at their values, so even a well-formed --pace is
    // refused here. The string_view makes the comparison go by content; two char pointers would
    // compare addresses.
    if (options.stop) {
        for (const ReadArguments::Given& option : read.given)
            if (option.name != std::string_view("--stop") &&
                option.name != std::string_view("--service"))
                return at(option.origin, std::string(option.name) + " does not apply to --stop");
        return std::nullopt;
    }
    if (!read.pace.empty()) {
        options.pace = parsePace(read.pace);
        if (!options.pace)
            return read.refuse("--pace", "--pace " + ShownText(read.pace) +
                                             " is not LINES/SECONDS, each a whole number from 1 "
                                             "to 3600");
    }
    return std::nullopt;
}

// The --via, every option given applying to it, and what follows from it
// alone: the pacing and the prefix assumed.
std::optional<Refusal> checkVia(ReadArguments& read) {
    RelayOptions& options = read.options;
    if (!read.via.empty()) {
        const auto parsed = parseVia(read.via);
        if (!parsed)
            return read.refuse("--via", "--via " + ShownText(read.via) +
                                            " is not one of irc, weechat, irssi, hexchat");
        options.via = *parsed;
    }
    // Needs options.via settled first. The mask of --tls holds only the Irc bit, so with --via
    // weechat no bit is shared and it is refused; the first misfit in the order given is the one
    // named.
    for (const ReadArguments::Given& option : read.given)
        if (!(option.vias & (1u << unsigned(options.via))))
            return at(option.origin, std::string(option.name) + " does not apply to --via " +
                                         viaName(options.via));
    // Through a client, the client's own flood queue paces what it sends.
    options.throttle = options.via == RelayVia::Irc && !read.noThrottle;
    // Reached only with a client, because the loop above refuses --prefix-length for irc.
    if (!read.prefixLength.empty()) {
        const auto bytes = parseNumber(read.prefixLength, 1, 400);
        if (!bytes)
            return read.refuse("--prefix-length", "--prefix-length " +
                                                      ShownText(read.prefixLength) +
                                                      " is not a number of bytes from 1 to 400");
        options.prefixLength = std::size_t(*bytes);
    }
    return std::nullopt;
}

// What the IRC client that plays needs: its buffer or channel, and any
// network and path given.
std::optional<Refusal> checkClient(const ReadArguments& read) {
    const RelayOptions& options = read.options;
    // An option left out has no origin to name, so a missing one gives a plain Refusal, while a
    // wrong value goes through read.refuse.
    switch (options.via) {
    case RelayVia::Irc:
        break;
    case RelayVia::Weechat:
        if (!ParseWeechatBuffer(options.buffer))
            return options.buffer.empty()
                       ? Refusal{"--via weechat needs --buffer irc.NETWORK.#CHANNEL"}
                       : read.refuse("--buffer", "--buffer " + ShownText(options.buffer) +
                                                     " is not a buffer irc.NETWORK.#CHANNEL");
        if (!options.fifo.empty() && !isPath(options.fifo))
            return read.refuse("--fifo", "--fifo is not a path");
        break;
    // Both share these checks: --socket carries only the Irssi bit, so checkVia has already
    // refused it for hexchat.
    case RelayVia::Irssi:
    case RelayVia::Hexchat:
        if (!isChannel(options.channel))
            return options.channel.empty()
                       ? Refusal{"--via " + std::string(viaName(options.via)) + " needs --channel"}
                       : read.refuse("--channel", "--channel " + ShownText(options.channel) +
                                                      " is not a channel name");
        if (!options.network.empty() && !isWord(options.network))
            return read.refuse("--network", "--network " + ShownText(options.network) +
                                                " is not a network's name");
        if (!options.socket.empty() && !isPath(options.socket))
            return read.refuse("--socket", "--socket is not a path");
        break;
    }
    return std::nullopt;
}

// What the relay's own IRC connection needs: the server, nick and channel,
// and a timeout and certificates that fit.
std::optional<Refusal> checkIrc(ReadArguments& read) {
    RelayOptions& options = read.options;
    // Tested by emptiness, so --nick= counts as missing and gets this answer too.
    if (read.server.empty() || options.nick.empty() || options.channel.empty())
        return Refusal{"--server, --nick and --channel are required"};
    const auto parsedServer = parseServer(read.server);
    if (!parsedServer)
        return read.refuse("--server",
                           "--server " + ShownText(read.server) + " is not HOST[:PORT]");
    options.host = parsedServer->host;
    // Port 0 can only mean none given, as parseServer refuses an explicit 0. All arguments are
    // read by now, so --tls picks 6697 even when it came after --server.
    options.port = parsedServer->port != 0 ? parsedServer->port : options.tls ? 6697 : 6667;
    if (!isNick(options.nick))
        return read.refuse("--nick", "--nick " + ShownText(options.nick) + " is not a nickname");
    if (!isChannel(options.channel))
        return read.refuse("--channel",
                           "--channel " + ShownText(options.channel) + " is not a channel name");
    if (!read.timeout.empty()) {
        // A whole number of seconds, 1 to a day.
        const auto seconds = parseNumber(read.timeout, 1, 86400);
        if (!seconds)
            return read.refuse("--timeout", "--timeout " + ShownText(read.timeout) +
                                                " is not a number of seconds from 1 to 86400");
        options.timeoutSeconds = *seconds;
    }
    if (!options.caFile.empty() && !options.tls)
        return read.refuse("--ca-file", "--ca-file needs --tls");
    return std::nullopt;
}

} // namespace

std::variant<RelayOptions, Refusal> ParseRelayArguments(const std::vector<RelayArgument>& args) {
    ReadArguments read;
    if (auto refusal = readArguments(args, read))
        return *std::move(refusal);
    // Answered before the checks, so --help works without --server; the options returned with it
    // may be incomplete.
    if (read.options.help || read.options.version)
        return read.options;
    if (auto refusal = checkStopAndPace(read))
        return *std::move(refusal);
    // Stopping needs neither a server nor a channel, so the checks for those are left out.
    if (read.options.stop)
        return read.options;
    if (auto refusal = checkVia(read))
        return *std::move(refusal);
    // checkVia must have run: it sets options.via, which picks the check, and has refused options
    // that do not belong to it.
    if (auto refusal = read.options.via == RelayVia::Irc ? checkIrc(read) : checkClient(read))
        return *std::move(refusal);
    return read.options;
}

// Treats each text as typed: with an empty origin refusals name no file or line, and with an empty
// directory paths stay as given. A --config is an unknown argument here; its expansion goes to the
// overload above.
std::variant<RelayOptions, Refusal> ParseRelayArguments(const std::vector<std::string>& args) {
    std::vector<RelayArgument> arguments;
    for (const std::string& text : args)
        arguments.push_back(RelayArgument{text, {}, {}});
    return ParseRelayArguments(arguments);
}

} // namespace vellaro
