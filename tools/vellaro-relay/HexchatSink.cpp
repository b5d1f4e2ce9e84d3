#include "HexchatSink.h"

#include "relay/HexchatRemote.h"
#include "relay/IrcMessage.h"
#include "platform/ShownText.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <algorithm>

namespace vellaro {

namespace {

// HexChat answers from its main loop at once; a busy one may take a moment.
constexpr int AnswerMs = 3000;

QString utf8(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// A call to the HexChat that owner names, never starting one.
QDBusMessage call(const QString& owner, const QString& path, const char* interface,
                  const char* method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(owner, path, QLatin1String(interface),
                                                          QLatin1String(method));
    message.setAutoStartService(false);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, AnswerMs);
}

bool failed(const QDBusMessage& reply) {
    return reply.type() != QDBusMessage::ReplyMessage;
}

} // namespace

HexchatSink::HexchatSink(std::string network, std::string channel, std::size_t sourceBytes)
    : ClientSink(channel, PrivmsgTextBudgetFor(sourceBytes, channel)), network_(std::move(network)),
      assumedBudget_(textBudget()) {}

std::optional<ClientRefusal> HexchatSink::reach() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return ClientRefusal{"no D-Bus session bus: " +
                                 ShownText(bus.lastError().message().toStdString()),
                             "run the relay in the desktop session where HexChat runs"};
    const QString owner = bus.interface()->serviceOwner(QLatin1String(hexchat::Service)).value();
    if (owner.isEmpty())
        return HexchatNotRunningRefusal();
    if (owner == owner_ && !path_.isEmpty())
        return std::nullopt;
    // Our object lives while we stay on the bus; a HexChat started anew
    // needs a new one.
    const QDBusMessage reply =
        call(owner, QLatin1String(hexchat::ManagerPath), hexchat::ManagerInterface,
             hexchat::ConnectMethod,
             {QStringLiteral("vellaro-relay"), QStringLiteral("vellaro-relay"),
              QStringLiteral("plays the editor's pictures"), QStringLiteral("1")});
    if (failed(reply) || reply.arguments().isEmpty())
        return HexchatCallRefusal("let the relay in", reply.errorMessage().toStdString());
    const QVariant path = reply.arguments().constFirst();
    owner_ = owner;
    path_ =
        path.canConvert<QDBusObjectPath>() ? path.value<QDBusObjectPath>().path() : path.toString();
    return std::nullopt;
}

std::optional<ClientRefusal> HexchatSink::enterChannel() {
    if (auto refusal = reach())
        return refusal;
    const QDBusMessage found = call(owner_, path_, hexchat::PluginInterface,
                                    hexchat::FindContextMethod, {utf8(network_), utf8(channel())});
    if (failed(found) || found.arguments().isEmpty()) {
        // Our object goes when HexChat restarts under the same name: ask
        // for a new one next time.
        path_.clear();
        return HexchatCallRefusal("answer", found.errorMessage().toStdString());
    }
    // Context 0: HexChat has no window in that channel, or has left it.
    const uint context = found.arguments().constFirst().toUInt();
    if (context == 0)
        return HexchatNotJoinedRefusal(network_, channel());
    const QDBusMessage entered =
        call(owner_, path_, hexchat::PluginInterface, hexchat::SetContextMethod, {context});
    if (failed(entered))
        return HexchatCallRefusal("open the channel's window",
                                  entered.errorMessage().toStdString());
    if (!entered.arguments().isEmpty() && !entered.arguments().constFirst().toBool())
        return HexchatNotJoinedRefusal(network_, channel());
    return std::nullopt;
}

std::optional<ClientRefusal> HexchatSink::check() {
    if (auto refusal = enterChannel())
        return refusal;
    const QDBusMessage nick = call(owner_, path_, hexchat::PluginInterface, hexchat::GetInfoMethod,
                                   {QStringLiteral("nick")});
    // HexChat splits by its own measure too, which takes the nick it has.
    std::size_t budget = assumedBudget_;
    if (!failed(nick) && !nick.arguments().isEmpty()) {
        const QByteArray name = nick.arguments().constFirst().toString().toUtf8();
        budget = std::min(budget, HexchatSayLimit(std::size_t(name.size()), channel()));
    }
    setTextBudget(budget);
    return std::nullopt;
}

std::optional<ClientRefusal> HexchatSink::say(const std::string& text) {
    // The window may have changed since the last text: say it where the channel is.
    if (auto refusal = enterChannel())
        return refusal;
    const QDBusMessage said = call(owner_, path_, hexchat::PluginInterface, hexchat::CommandMethod,
                                   {utf8(HexchatSayCommand(text))});
    if (failed(said))
        return HexchatCallRefusal("take the text", said.errorMessage().toStdString());
    return std::nullopt;
}

} // namespace vellaro
