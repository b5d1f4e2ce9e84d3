// How long a 50-line picture takes to reach the channel of a local ngircd
// through each IRC client the relay plays through, at the client's defaults
// and with its flood settings off, with DELAY 0 and 1000. Not a test: run by
// hand inside a session bus:
//   dbus-run-session -- build/bench/client_pace_benchmark [CLIENT] [defaults|off]
// with CLIENT weechat, irssi or hexchat.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <variant>

#include <QCoreApplication>

#include "relay/harness/ClientPlay.h"
#include "relay/harness/HexchatClient.h"
#include "relay/harness/IrcServer.h"
#include "relay/harness/IrcTestClient.h"
#include "relay/harness/IrssiClient.h"
#include "relay/harness/RelayProcess.h"
#include "relay/harness/WeechatClient.h"
#include "support/TempDir.h"

using namespace vellaro;
using namespace vellaro::test;
using namespace Qt::StringLiterals;

namespace {

const QByteArray Channel = "#art";
const QByteArray Nick = "painter";

using Client = std::variant<std::unique_ptr<WeechatClient>, std::unique_ptr<IrssiClient>,
                            std::unique_ptr<HexchatClient>>;

// The client started and joined, and the relay's arguments for it.
bool startClient(const std::string& name, bool quick, quint16 port, Client& client,
                 QStringList& arguments, QProcessEnvironment& environment) {
    environment = QProcessEnvironment::systemEnvironment();
    if (name == "weechat") {
        auto weechat = std::make_unique<WeechatClient>(port, Nick, Channel,
                                                       WeechatClient::Options{quick, true});
        if (!weechat->start())
            return false;
        arguments = weechat->relayArguments();
        environment = weechat->environment();
        client = std::move(weechat);
    } else if (name == "irssi") {
        auto irssi =
            std::make_unique<IrssiClient>(port, Nick, Channel, IrssiClient::Options{quick, true});
        if (!irssi->start())
            return false;
        arguments = irssi->relayArguments();
        client = std::move(irssi);
    } else {
        auto hexchat =
            std::make_unique<HexchatClient>(port, Nick, Channel, HexchatClient::Options{quick});
        if (!hexchat->start())
            return false;
        arguments = hexchat->relayArguments();
        client = std::move(hexchat);
    }
    return true;
}

void measure(const std::string& name, bool quick, const char* delay, const std::string& picture) {
    const char* setting = quick ? "flood settings off" : "defaults";
    TempDir dir;
    const std::string path = dir.file("~vellro.tmp");
    WriteFileBytes(path, picture);
    IrcServer server;
    IrcTestClient listener;
    Client client;
    QStringList arguments;
    QProcessEnvironment environment;
    if (!server.start() || !listener.join(server.port(), "watcher", Channel) ||
        !startClient(name, quick, server.port(), client, arguments, environment) ||
        !listener.waitFor([&] { return listener.joinsOf(Nick) == 1; }, 20000)) {
        std::printf("%s: the client did not join\n", name.c_str());
        return;
    }
    const QString service = u"vtPace"_s;
    RelayProcess relay(arguments + QStringList{u"--service"_s, service}, {}, environment);
    if (!relay.waitForOutput("serving DDE service", 10000))
        return;
    // As after a while in the channel: ngircd holds back a client that just joined.
    listener.waitFor([] { return false; }, 6000);

    const qint64 start = IrcTestClient::now();
    if (!PokeRelay(service, "/play " + path + " " + delay)) {
        std::printf("%s: refused\n%s", name.c_str(), relay.output().constData());
        return;
    }
    listener.waitUntilQuiet(Nick, 15000);
    const auto got = listener.messagesFrom(Nick);
    std::printf("%-8s %-18s DELAY %-4s %3lld messages, %6.1f s\n", name.c_str(), setting, delay,
                static_cast<long long>(got.size()),
                got.isEmpty() ? 0.0 : double(got.back().at - start) / 1000.0);
    std::fflush(stdout);
}

} // namespace

// The arguments pick a client and the settings; none, all of them.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::vector<std::string> only(argv + 1, argv + argc);
    const auto wanted = [&](const std::string& what, std::initializer_list<const char*> all) {
        for (const char* one : all)
            if (std::find(only.begin(), only.end(), one) != only.end())
                return std::find(only.begin(), only.end(), what) != only.end();
        return true;
    };
    const std::string picture = TypicalPictureText();
    for (const std::string name : {"weechat", "irssi", "hexchat"}) {
        if (!wanted(name, {"weechat", "irssi", "hexchat"}))
            continue;
        for (const bool quick : {false, true}) {
            if (!wanted(quick ? "off" : "defaults", {"defaults", "off"}))
                continue;
            for (const char* delay : {"0", "1000"})
                measure(name, quick, delay, picture);
        }
    }
    return 0;
}
