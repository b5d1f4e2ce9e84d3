/*
 * Holds both ends of a request to stop a relay's plays. In the relay, start() exports the object,
 * and a call of Stop() runs onStop_ with a description of the caller and sends its words back as
 * the reply. In the asking program, AskRelayToStop() finds the bus name of the service, calls Stop
 * there and sorts the outcome into what was stopped, no relay, or a relay that failed to answer.
 */
#include "RelayControl.h"

#include <string_view>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>

#include "dde/DdeBusName.h"
#include "dde/DdeContract.h"
#include "platform/ShownText.h"

namespace vellaro {

using namespace Qt::StringLiterals;

// Q_CLASSINFO takes a literal that moc can read, so the name stands there apart from the constant;
// a change to one has to be made in the other and here.
static_assert(std::string_view(relaybus::Interface) == "org.vellaro.Relay",
              "the exported interface must be the contract's");

RelayControl::RelayControl(StopHandler onStop, QObject* parent)
    : QObject(parent), onStop_(std::move(onStop)) {}

RelayControl::~RelayControl() {
    stop();
}

std::optional<std::string> RelayControl::start() {
    if (!QDBusConnection::sessionBus().registerObject(QLatin1String(relaybus::ObjectPath), this,
                                                      QDBusConnection::ExportAllSlots))
        return "cannot register the relay's object on the session bus";
    registered_ = true;
    return std::nullopt;
}

void RelayControl::stop() {
    // Lets the destructor follow an earlier stop(), and keeps a failed start() from taking off an
    // object that is not this one.
    if (!registered_)
        return;
    QDBusConnection::sessionBus().unregisterObject(QLatin1String(relaybus::ObjectPath));
    registered_ = false;
}

// message() and connection() hold only while a call from the bus is being answered, so this works
// only beneath a slot called that way. The result looks like ":1.42, process 1234 (name)",
// shortened when the process or its name cannot be had.
std::string RelayControl::caller() const {
    const QString name = message().service();
    std::string who = ShownText(name.toStdString());
    const auto pid = connection().interface()->servicePid(name);
    if (!pid.isValid())
        return who;
    who += ", process " + std::to_string(pid.value());
    // A process can set its own comm name, so it goes through ShownText like other outside text.
    QFile comm(u"/proc/%1/comm"_s.arg(pid.value()));
    if (comm.open(QIODevice::ReadOnly))
        who += " (" + ShownText(comm.read(64).trimmed().toStdString()) + ")";
    return who;
}

QString RelayControl::Stop() {
    return QString::fromStdString(onStop_(caller()));
}

std::variant<std::string, Refusal> AskRelayToStop(const std::string& service) {
    const auto name = DdeBusName(service);
    if (!name)
        return Refusal{"\"" + ShownText(service) + "\" cannot be a DDE service name"};
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Refusal{"no D-Bus session bus: " + bus.lastError().message().toStdString()};
    const Refusal none{"no relay serves " + ShownText(service)};
    const QString busName = QString::fromStdString(*name);
    if (!bus.interface()->isServiceRegistered(busName))
        return none;
    QDBusMessage call = QDBusMessage::createMethodCall(busName, QLatin1String(relaybus::ObjectPath),
                                                       QLatin1String(relaybus::Interface),
                                                       QLatin1String(relaybus::StopMethod));
    // The owner may leave between the check above and the call; the bus must not then start a
    // program only to have it stopped.
    call.setAutoStartService(false);
    // Blocks the caller until the reply, an error or the timeout.
    const QDBusMessage reply = bus.call(call, QDBus::Block, dde::DefaultTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1)
        return ShownText(reply.arguments().front().toString().toStdString());
    // Another program serving the DDE service, such as an IRC client, has
    // no such object: no relay serves it.
    const QString error = reply.errorName();
    // The last two names cover an owner that left after the check above.
    if (error == u"org.freedesktop.DBus.Error.UnknownObject"_s ||
        error == u"org.freedesktop.DBus.Error.UnknownMethod"_s ||
        error == u"org.freedesktop.DBus.Error.UnknownInterface"_s ||
        error == u"org.freedesktop.DBus.Error.ServiceUnknown"_s ||
        error == u"org.freedesktop.DBus.Error.NameHasNoOwner"_s)
        return none;
    return Refusal{"the relay serving " + ShownText(service) +
                   " did not answer: " + ShownText(reply.errorMessage().toStdString())};
}

} // namespace vellaro
