/*
 * Turns arguments, each with the origin and directory it came from, into RelayOptions or one
 * Refusal. A first pass stores the values through two tables, a later value replacing an earlier
 * one. The required options, the server, the names, the timeout and --ca-file are checked only
 * after that pass, so a value that was overridden is not judged and the order of the options does
 * not matter. givenAt keeps the origin of each value for the refusals of those later checks.
 */
#include "RelayOptions.h"

#include "IrcMessage.h"

#include "platform/DirectoryEntries.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <utility>

namespace vellaro {

// Repeats defaults that are set elsewhere: the ports in ParseRelayArguments(), the service and the
// timeout in RelayOptions. They have to be changed together.
const char* const RelayUsage =
    "Usage: vellaro-relay --server HOST[:PORT] --nick NICK --channel CHANNEL\n"
    "                     [--tls] [--ca-file FILE] [--service NAME] [--no-throttle]\n"
    "                     [--timeout SECONDS] [--password-file FILE]\n"
    "       vellaro-relay --config FILE [OPTION]...\n"
    "\n"
    "Joins CHANNEL on the IRC server and plays there the pictures that the editor's\n"
    "\"Play !\" sends to the DDE service NAME (default mIRC).\n"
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
    "  --config FILE         read options from FILE, one a line: \"key = value\" or a\n"
    "                        bare \"key\", the key being the option's name without --;\n"
    "                        the options after --config override it\n"
    "  --help                show this text\n"
    "  --version             show the version\n"
    "\n"
    "A server password is taken from the environment variable VELLARO_IRC_PASSWORD,\n"
    "or from --password-file, not both.\n";

namespace {

// A decimal number from least to most, the whole text.
std::optional<int> parseNumber(std::string_view text, int least, int most) {
    int value = 0;
    // from_chars skips no spaces and stops at the first character that is no digit, so "60s"
    // leaves end short of the text and is refused. Empty text and a number too big for int come
    // back as errors.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

// A port of 0 can stand for none because parseServer() accepts only 1 to 65535.
struct Server {
    std::string host;
    std::uint16_t port = 0; // none given
};

// Takes three forms: "[::1]:6697" gives host "::1" and port 6697, "host:6667" splits at its only
// colon, and text with no colon or several, such as "::1", is a host as a whole.
std::optional<Server> parseServer(std::string_view rest) {
    Server server;
    std::optional<std::string_view> port;
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        // The count leaves out both brackets: in "[::1]" the closing one is at 4, so 3 characters
        // are taken from 1.
        server.host = rest.substr(1, close - 1);
        // What remains must be empty or start with a colon; "[::1]x" is refused.
        rest.remove_prefix(close + 1);
        if (!rest.empty() && !rest.starts_with(':'))
            return std::nullopt;
        if (!rest.empty())
            port = rest.substr(1);
    } else if (const std::size_t colon = rest.find(':');
               colon != std::string_view::npos &&
               rest.find(':', colon + 1) == std::string_view::npos) {
        server.host = rest.substr(0, colon);
        // "host:" gives a port that is present but empty, which parseNumber() refuses, so it does
        // not fall back to the default port.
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
    // ":6667" and "[]" get this far with an empty host.
    if (server.host.empty())
        return std::nullopt;
    return server;
}

// Nothing that would end the parameter or the line early.
bool isWord(const std::string& text) {
    return !text.empty() && IsSafeIrcText(text) && text.find(' ') == std::string::npos;
}

// These characters have a meaning of their own in IRC: the comma separates targets, ! and @ divide
// a prefix, # and & start channel names, * and ? are wildcards in masks.
bool isNick(const std::string& nick) {
    return isWord(nick) && nick.find_first_of(",:!@#&*?") == std::string::npos;
}

// isWord() comes first because it rules out empty text, which makes channel[0] valid. A prefix
// alone, such as "#", is no channel.
bool isChannel(const std::string& channel) {
    return isWord(channel) && std::string_view("#&+!").find(channel[0]) != std::string_view::npos &&
           channel.size() > 1 && channel.find_first_of(",\x07") == std::string::npos;
}

} // namespace

std::variant<RelayOptions, Refusal> ParseRelayArguments(const std::vector<RelayArgument>& args) {
    RelayOptions options;
    std::string server;
    std::string timeout;
    // value is what the option becomes when the flag is given, so --no-throttle can store false in
    // throttle.
    struct Flag {
        const char* name;
        bool* option;
        bool value;
    };
    const Flag flags[] = {
        {"--tls", &options.tls, true},
        {"--no-throttle", &options.throttle, false},
    };
    // Both tables point into options and the local strings, so the loop writes straight to where
    // the checks below read.
    struct Valued {
        const char* name;
        std::string* option;
        bool path = false; // relative to the directory of the argument that gives it
    };
    const Valued valued[] = {
        {"--server", &server},
        {"--nick", &options.nick},
        {"--channel", &options.channel},
        {"--ca-file", &options.caFile, true},
        {"--service", &options.service},
        {"--timeout", &timeout},
        {"--password-file", &options.passwordFile, true},
    };
    // Where each option was given last, so that a refusal of its value names
    // the line of the file that gave it.
    std::map<std::string, std::string, std::less<>> givenAt;
    // An argument without an origin, as on the command line, gets the bare reason; otherwise the
    // origin goes in front of it.
    const auto at = [](const std::string& origin, std::string reason) {
        return Refusal{origin.empty() ? std::move(reason) : origin + ": " + reason};
    };
    const auto refuse = [&](const std::string& option, std::string reason) {
        const auto given = givenAt.find(option);
        return at(given == givenAt.end() ? std::string() : given->second, std::move(reason));
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const RelayArgument& arg = args[i];
        // Help and version return at once, before the required options are checked, so they work
        // alone. A wrong argument before them is still refused first.
        if (arg.text == "--help" || arg.text == "-h") {
            options.help = true;
            return options;
        }
        if (arg.text == "--version") {
            options.version = true;
            return options;
        }
        // Only the first = divides: "--nick=a=b" has the name "--nick" and the value "a=b".
        // Without one, equals is npos and the name is the whole text.
        const std::size_t equals =
            arg.text.starts_with("--") ? arg.text.find('=') : std::string::npos;
        const std::string_view name = std::string_view(arg.text).substr(0, equals);
        const auto flag = std::find_if(std::begin(flags), std::end(flags),
                                       [&](const Flag& entry) { return name == entry.name; });
        if (flag != std::end(flags)) {
            // "--tls=no" is refused here, since ignoring its value would turn TLS on.
            if (equals != std::string::npos)
                return at(arg.origin, std::string(name) + " takes no value");
            *flag->option = flag->value;
            continue;
        }
        const auto option = std::find_if(std::begin(valued), std::end(valued),
                                         [&](const Valued& entry) { return name == entry.name; });
        if (option == std::end(valued))
            return at(arg.origin, "unknown argument " + arg.text);
        std::string value;
        if (equals != std::string::npos)
            value = arg.text.substr(equals + 1);
        else if (i + 1 < args.size() && args[i + 1].origin == arg.origin) // never the next line
            value = args[++i].text;
        else
            return at(arg.origin, arg.text + " needs a value");
        // A relative path in a configuration file counts from that file's directory: "ca.pem"
        // given from /etc/relay becomes /etc/relay/ca.pem. With no directory the path stays
        // relative to the working directory.
        if (option->path && !arg.directory.empty() && !value.empty() && !value.starts_with('/'))
            value = JoinPath(arg.directory, value);
        *option->option = std::move(value);
        // The key is the name without "=value", the form in which refuse() looks it up; a repeated
        // option keeps its last origin.
        givenAt.insert_or_assign(std::string(name), arg.origin);
    }

    // An empty value, as in "--nick=", counts as not given.
    if (server.empty() || options.nick.empty() || options.channel.empty())
        return Refusal{"--server, --nick and --channel are required"};
    const auto parsedServer = parseServer(server);
    if (!parsedServer)
        return refuse("--server", "--server " + server + " is not HOST[:PORT]");
    options.host = parsedServer->host;
    // Chosen after the loop, because --tls may come after --server. A port that was given wins
    // over both defaults.
    options.port = parsedServer->port != 0 ? parsedServer->port : options.tls ? 6697 : 6667;
    if (!isNick(options.nick))
        return refuse("--nick", "--nick " + options.nick + " is not a nickname");
    if (!isChannel(options.channel))
        return refuse("--channel", "--channel " + options.channel + " is not a channel name");
    // An empty timeout leaves the default of RelayOptions in place.
    if (!timeout.empty()) {
        // A whole number of seconds, 1 to a day.
        const auto seconds = parseNumber(timeout, 1, 86400);
        if (!seconds)
            return refuse("--timeout",
                          "--timeout " + timeout + " is not a number of seconds from 1 to 86400");
        options.timeoutSeconds = *seconds;
    }
    // Refused, since without TLS there is no certificate to check and the file would go unused
    // without a word.
    if (!options.caFile.empty() && !options.tls)
        return refuse("--ca-file", "--ca-file needs --tls");
    return options;
}

// For a plain command line: with origin and directory empty, refusals name no place and paths are
// kept as given.
std::variant<RelayOptions, Refusal> ParseRelayArguments(const std::vector<std::string>& args) {
    std::vector<RelayArgument> arguments;
    for (const std::string& text : args)
        arguments.push_back(RelayArgument{text, {}, {}});
    return ParseRelayArguments(arguments);
}

} // namespace vellaro
