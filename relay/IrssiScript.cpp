/*
 * Writes the request lines for irssi's script and turns its answers, or a failure to reach it,
 * into refusals with a remedy. Nothing here opens or reads the socket: the caller passes in the
 * answer line or the errno.
 */
#include "relay/IrssiScript.h"

#include <cerrno>
#include <cstring>

#include "platform/ShownText.h"

namespace vellaro {

namespace {

constexpr std::string_view LoadAdvice =
    "in irssi, /script load vellaro.pl (installed under share/vellaro/irssi/), or give its "
    "socket with --socket";

// Leaves the LF to the callers, since a say request still has its text to add. An empty network
// becomes "*", which keeps the channel the third word: "check * #art".
std::string request(std::string_view verb, std::string_view network, std::string_view channel) {
    std::string line(verb);
    line += ' ';
    line += network.empty() ? std::string_view("*") : network;
    line += ' ';
    line += channel;
    return line;
}

} // namespace

std::string DefaultIrssiSocket(const std::string& home) {
    return home + "/.irssi/" + IrssiSocketName;
}

std::string IrssiCheckRequest(std::string_view network, std::string_view channel) {
    return request("check", network, channel) + "\n";
}

// The text goes last, so its spaces need no quoting; it must hold no LF, which would end the
// request early.
std::string IrssiSayRequest(std::string_view network, std::string_view channel,
                            std::string_view text) {
    std::string line = request("say", network, channel);
    line += ' ';
    line += text;
    line += '\n';
    return line;
}

// Matches "ok" exactly and "refused " with its space; any other answer, an empty one included,
// counts as a script that does not fit this relay, and at most 80 bytes of it are quoted.
std::optional<ClientRefusal> IrssiAnswerRefusal(std::string_view answer) {
    if (answer == "ok")
        return std::nullopt;
    constexpr std::string_view refused = "refused ";
    if (answer.starts_with(refused))
        return ClientRefusal{"irssi: " + ShownText(answer.substr(refused.size())),
                             "in irssi, join the channel (/join), or name its network with "
                             "--network TAG"};
    return ClientRefusal{"irssi's script answered \"" + ShownText(answer.substr(0, 80)) + "\"",
                         "load the vellaro.pl of this relay's version in irssi"};
}

ClientRefusal IrssiSocketRefusal(const std::string& socket, int error) {
    const std::string path = ShownText(socket);
    switch (error) {
    case ENOENT:
        return {"no socket " + path + ": the script is not loaded in irssi",
                std::string(LoadAdvice)};
    // The socket's file can outlive the process that listened on it, so this case asks for irssi
    // itself to be started.
    case ECONNREFUSED:
        return {"irssi is not running: nothing listens on " + path,
                "start irssi and load the script in it (/script load vellaro.pl)"};
    default:
        return {path + ": " + std::strerror(error), std::string(LoadAdvice)};
    }
}

ClientRefusal IrssiSilentRefusal(const std::string& socket) {
    return {"irssi does not answer on " + ShownText(socket),
            "see whether irssi hangs, or restart it"};
}

} // namespace vellaro
