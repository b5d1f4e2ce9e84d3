/*
 * Plays through an IRC client that the user already runs. The switch picks the sink for
 * options.via, and a PlayService then joins that sink to the DDE service while the event loop
 * runs. The exit status is 1 when the WeeChat sink or the service refuses to start, 2 for
 * RelayVia::Irc, which has no client to play through, and otherwise the event loop's own.
 */
#include "PlayThroughClient.h"

#include "HexchatSink.h"
#include "IrssiScript.h"
#include "IrssiSink.h"
#include "PlayService.h"
#include "QuitOnSignal.h"
#include "RelayLog.h"
#include "WeechatSink.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdlib>
#include <memory>

namespace vellaro {

namespace {

std::string home() {
    // getenv gives null for an unset variable, and a std::string cannot be built from null.
    const char* value = std::getenv("HOME");
    return value ? value : "";
}

} // namespace

int PlayThroughClient(QCoreApplication& app, const RelayOptions& options) {
    // A client that goes away while we write to it must not end us.
    std::signal(SIGPIPE, SIG_IGN);

    // Declared before the service, which is given a reference to it, so that the sink is destroyed
    // last.
    std::unique_ptr<PlaySink> sink;
    std::string channel = options.channel;
    switch (options.via) {
    case RelayVia::Weechat: {
        auto weechat =
            std::make_unique<WeechatSink>(options.buffer, options.fifo, options.prefixLength);
        if (const auto refusal = weechat->start()) {
            Say(LogText(refusal->reason) + "; " + LogText(refusal->advice));
            return 1;
        }
        Say("playing through WeeChat's FIFO " + LogText(weechat->fifo()) + " into " +
            LogText(options.buffer));
        // The option --channel does not apply to WeeChat, so the channel comes out of the buffer's
        // name. The dereference relies on ParseRelayArguments having accepted that name.
        channel = ParseWeechatBuffer(options.buffer)->channel;
        sink = std::move(weechat);
        break;
    }
    case RelayVia::Irssi: {
        const std::string socket =
            options.socket.empty() ? DefaultIrssiSocket(home()) : options.socket;
        Say("playing through irssi's script at " + LogText(socket) + " into " +
            LogText(options.channel));
        sink = std::make_unique<IrssiSink>(socket, options.network, options.channel,
                                           options.prefixLength);
        break;
    }
    case RelayVia::Hexchat:
        Say("playing through HexChat into " + LogText(options.channel));
        sink =
            std::make_unique<HexchatSink>(options.network, options.channel, options.prefixLength);
        break;
    case RelayVia::Irc:
        return 2;
    }

    PlayService service(options.service, channel,
                        options.themeColours ? ColourForm::Theme : ColourForm::Explicit, *sink);
    QString error;
    if (!service.start(error)) {
        Say(error);
        return 1;
    }
    QuitOnTerminationSignals(app);
    return app.exec();
}

} // namespace vellaro
