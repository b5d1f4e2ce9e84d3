/*
 * Holds what the client sinks share and picks the one to play through. A poke reaches the client
 * by unavailable() and check(), a text by sendText() and say(); a refusal from either becomes text
 * for the relay, which follows the sink's state through the ready, left and closed signals.
 */
#include "ClientSink.h"

#include <csignal>
#include <cstdlib>

#include "HexchatSink.h"
#include "IrssiSink.h"
#include "RelayLog.h"
#include "WeechatSink.h"
#include "platform/ShownText.h"
#include "relay/IrssiScript.h"

namespace vellaro {

void ClientSink::start() {
    emit ready();
}

// The budget is compared around check(), which may change it: going from 400 to 380 bytes emits
// ready() before the poke is accepted, while an unchanged 400 emits nothing.
std::optional<std::string> ClientSink::unavailable() {
    const std::size_t budget = textBudget();
    if (auto refusal = check())
        return refusal->said();
    if (textBudget() != budget)
        emit ready(); // the relay takes the new budget
    return std::nullopt;
}

bool ClientSink::sendText(const std::string& text) {
    const auto refusal = say(text);
    if (!refusal)
        return true;
    // left() goes first to abandon the plays under way; ready() then opens the sink to later
    // pokes.
    emit left(refusal->said());
    emit ready();
    return false;
}

void ClientSink::close(const std::string&) {
    emit closed();
}

ClientRefusal StoppingRefusal() {
    return {"the relay is stopping", "start it again to play"};
}

std::variant<std::unique_ptr<ClientSink>, Refusal> MakeClientSink(const RelayOptions& options) {
    // A client that goes away while the relay writes to it must not end the relay.
    [[maybe_unused]] const auto previous = std::signal(SIGPIPE, SIG_IGN);
    switch (options.via) {
    case RelayVia::Weechat: {
        auto weechat =
            std::make_unique<WeechatSink>(options.buffer, options.fifo, options.prefixLength);
        // Runs before fifo() is read for the message below; a refusal here means that no sink is
        // made.
        if (const auto refusal = weechat->prepare())
            return Refusal{refusal->said()};
        Say("playing through WeeChat's FIFO " + ShownText(weechat->fifo()) + " into " +
            ShownText(options.buffer));
        return weechat;
    }
    case RelayVia::Irssi: {
        // HOME may be unset, and a std::string must not be built from a null pointer, hence the
        // empty string.
        const char* home = std::getenv("HOME");
        const std::string socket =
            options.socket.empty() ? DefaultIrssiSocket(home ? home : "") : options.socket;
        Say("playing through irssi's script at " + ShownText(socket) + " into " +
            ShownText(options.channel));
        return std::make_unique<IrssiSink>(socket, options.network, options.channel,
                                           options.prefixLength);
    }
    case RelayVia::Hexchat:
        Say("playing through HexChat into " + ShownText(options.channel));
        return std::make_unique<HexchatSink>(options.network, options.channel,
                                             options.prefixLength);
    // Not one of the clients, so it leaves the switch for the refusal below.
    case RelayVia::Irc:
        break;
    }
    return Refusal{"not a client"};
}

} // namespace vellaro
