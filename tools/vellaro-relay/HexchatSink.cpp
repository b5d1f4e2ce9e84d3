#include "HexchatSink.h"

#include <algorithm>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>

#include "TerminationSignals.h"
#include "platform/ShownText.h"
#include "relay/HexchatRemote.h"
#include "relay/IrcMessage.h"

namespace vellaro {

using namespace Qt::StringLiterals;

namespace {

// HexChat answers from its main loop at once; a busy one may take a moment.
// A check or a text takes several calls, all within this time.
constexpr auto AnswerTime = std::chrono::milliseconds(3000);

QString utf8(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

bool failed(const QDBusMessage& reply) {
    return reply.type() != QDBusMessage::ReplyMessage;
}

} // namespace

QDBusMessage HexchatSink::call(const QString& owner, const QString& path, const char* interface,
                               const char* method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(owner, path, QLatin1String(interface),
                                                          QLatin1String(method));
    // Never starting a HexChat.
    message.setAutoStartService(false);
    message.setArguments(arguments);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
    if (stopping_ || left.count() <= 0)
        return message.createErrorReply(QDBusError::NoReply, u"no answer within 3 s"_s);
    // The bus's own time-out, a second later, only releases the call. Its
    // timer is a coarse one, which may fire a twentieth of its time early:
    // a nearer one would end the call before the deadline, without saying so.
    const QDBusPendingCall pending =
        QDBusConnection::sessionBus().asyncCall(message, int(left.count()) + 1000);
    // The answer arrives on the bus's own thread; meanwhile a termination
    // signal ends the wait.
    while (!pending.isFinished()) {
        if (Clock::now() >= deadline_)
            return message.createErrorReply(QDBusError::NoReply, u"no answer within 3 s"_s);
        if (WaitFor(-1, 0, std::chrono::milliseconds(1)) == WaitResult::Terminating) {
            stopping_ = true;
            return message.createErrorReply(QDBusError::NoReply, u"the relay is stopping"_s);
        }
    }
    return pending.reply();
}

void HexchatSink::startCalls() {
    deadline_ = Clock::now() + AnswerTime;
    stopping_ = false;
}

HexchatSink::HexchatSink(std::string network, std::string channel, std::size_t sourceBytes)
    : ClientSink(channel, PrivmsgTextBudgetFor(sourceBytes, channel)), network_(std::move(network)),
      assumedBudget_(textBudget()) {}

std::optional<ClientRefusal> HexchatSink::reach() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return ClientRefusal{"no D-Bus session bus: " +
                                 ShownText(bus.lastError().message().toStdString()),
                             "run the relay in the desktop session where HexChat runs"};
    const QDBusMessage owned =
        call(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s, "org.freedesktop.DBus",
             "GetNameOwner", {QLatin1String(hexchat::Service)});
    if (owned.errorName() == u"org.freedesktop.DBus.Error.NameHasNoOwner"_s)
        return HexchatNotRunningRefusal();
    if (failed(owned) || owned.arguments().isEmpty())
        return HexchatCallRefusal("answer", owned.errorMessage().toStdString());
    const QString owner = owned.arguments().constFirst().toString();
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
    startCalls();
    auto refusal = checkChannel();
    return stopping_ ? StoppingRefusal() : refusal;
}

std::optional<ClientRefusal> HexchatSink::checkChannel() {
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
    startCalls();
    auto refusal = sayInChannel(text);
    return stopping_ ? StoppingRefusal() : refusal;
}

std::optional<ClientRefusal> HexchatSink::sayInChannel(const std::string& text) {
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
