#include "RelayOptions.h"

#include "IrcMessage.h"

#include <algorithm>
#include <charconv>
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

bool parsePort(std::string_view text, std::uint16_t& port) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535)
        return false;
    port = std::uint16_t(value);
    return true;
}

// A whole number of seconds, 1 to a day.
bool parseSeconds(std::string_view text, int& seconds) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 86400)
        return false;
    seconds = value;
    return true;
}

bool parseServer(const std::string& server, RelayOptions& options) {
    std::string_view rest = server;
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos)
            return false;
        options.host = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
        if (!rest.empty() && (!rest.starts_with(':') || !parsePort(rest.substr(1), options.port)))
            return false;
    } else if (const std::size_t colon = rest.find(':');
               colon != std::string_view::npos &&
               rest.find(':', colon + 1) == std::string_view::npos) {
        options.host = rest.substr(0, colon);
        if (!parsePort(rest.substr(colon + 1), options.port))
            return false;
    } else {
        options.host = rest; // a name, or an IPv6 address without a port
    }
    return !options.host.empty();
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

std::optional<RelayOptions> ParseRelayArguments(const std::vector<std::string>& args,
                                                std::string& error) {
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
        if (option == std::end(valued)) {
            error = "unknown argument " + arg;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        *option->second = args[++i];
    }

    if (server.empty() || options.nick.empty() || options.channel.empty()) {
        error = "--server, --nick and --channel are required";
        return std::nullopt;
    }
    if (!parseServer(server, options)) {
        error = "--server " + server + " is not HOST[:PORT]";
        return std::nullopt;
    }
    if (options.port == 0)
        options.port = options.tls ? 6697 : 6667;
    if (!isNick(options.nick)) {
        error = "--nick " + options.nick + " is not a nickname";
        return std::nullopt;
    }
    if (!isChannel(options.channel)) {
        error = "--channel " + options.channel + " is not a channel name";
        return std::nullopt;
    }
    if (!timeout.empty() && !parseSeconds(timeout, options.timeoutSeconds)) {
        error = "--timeout " + timeout + " is not a number of seconds from 1 to 86400";
        return std::nullopt;
    }
    if (!options.caFile.empty() && !options.tls) {
        error = "--ca-file needs --tls";
        return std::nullopt;
    }
    return options;
}

} // namespace vellaro
