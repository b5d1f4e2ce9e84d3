#include "RelayOptions.h"

#include "IrcMessage.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace vellaro {

const char* const RelayUsage =
    "Usage: vellaro-relay --server HOST[:PORT] --nick NICK --channel CHANNEL\n"
    "                     [--tls] [--ca-file FILE] [--service NAME] [--no-throttle]\n"
    "                     [--timeout SECONDS]\n"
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
    "  --help                show this text\n"
    "  --version             show the version\n"
    "\n"
    "A server password is taken from the environment variable VELLARO_IRC_PASSWORD.\n";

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

} // namespace

std::variant<RelayOptions, Refusal> ParseRelayArguments(const std::vector<std::string>& args) {
    RelayOptions options;
    std::string server;
    std::string timeout;
    const std::pair<const char*, std::string*> valued[] = {
        {"--server", &server},           {"--nick", &options.nick},
        {"--channel", &options.channel}, {"--ca-file", &options.caFile},
        {"--service", &options.service}, {"--timeout", &timeout},
    };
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
        if (arg == "--tls") {
            options.tls = true;
            continue;
        }
        if (arg == "--no-throttle") {
            options.throttle = false;
            continue;
        }
        const auto option = std::find_if(std::begin(valued), std::end(valued),
                                         [&](const auto& entry) { return arg == entry.first; });
        if (option == std::end(valued))
            return Refusal{"unknown argument " + arg};
        if (i + 1 >= args.size())
            return Refusal{arg + " needs a value"};
        *option->second = args[++i];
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
