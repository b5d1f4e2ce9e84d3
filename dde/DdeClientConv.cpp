#include "dde/DdeClientConv.h"

#include <chrono>
#include <thread>

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QString>
#include <QVariant>

#include "dde/DdeBusName.h"
#include "platform/Cp1252.h"

namespace vellaro {

namespace {

// D-Bus strings are UTF-8; DDE names are in the ANSI code page.
QString busText(const std::string& ansi) {
    return QString::fromStdString(Cp1252ToUtf8(ansi));
}

QDBusMessage methodCall(const QString& destination, const char* method, const QVariantList& args) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(destination, QLatin1String(dde::ObjectPath),
                                       QLatin1String(dde::Interface), QLatin1String(method));
    call.setArguments(args);
    // Starting the IRC client on demand is not ours to do.
    call.setAutoStartService(false);
    return call;
}

// Sends call and waits for its answer, at most timeoutMs: the answer, or an
// invalid message on time-out. The bus's own time-outs run on coarse timers
// that may fire 5 % early or late, so the wait is kept here on a precise
// clock; the bus's time-out, a little later, only releases the call.
QDBusMessage callWithin(const QDBusMessage& call, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    const QDBusPendingCall pending =
        QDBusConnection::sessionBus().asyncCall(call, timeoutMs + timeoutMs / 10 + 100);
    // The answer arrives on the bus's own thread, so polling needs no event
    // loop here and runs no handler of the caller's meanwhile.
    while (!pending.isFinished()) {
        if (deadline.hasExpired())
            return QDBusMessage();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pending.reply();
}

// Why a call got no reply it could use: the bus's own errors say that nobody
// serves the name or nobody answered; any other error is the server's refusal.
DdeFailure failureOf(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ErrorMessage)
        return {DdeFailure::Cause::NoAnswer, {}};
    const QString name = reply.errorName();
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return {DdeFailure::Cause::NoServer, {}};
    if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        name == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
        return {DdeFailure::Cause::NoAnswer, {}};
    return {DdeFailure::Cause::Refused, reply.errorMessage().toStdString()};
}

} // namespace

DdeClientConv::~DdeClientConv() {
    closeLink();
}

void DdeClientConv::setLink(const std::string& service, const std::string& topic) {
    closeLink();
    service_ = service;
    topic_ = topic;
}

bool DdeClientConv::openLink() {
    failure_ = {};
    if (isOpen())
        return true;
    const auto busName = DdeBusName(service_);
    if (!busName) {
        failure_.cause = DdeFailure::Cause::BadName;
        return false;
    }
    if (!QDBusConnection::sessionBus().isConnected()) {
        failure_.cause = DdeFailure::Cause::NoBus;
        return false;
    }
    const QDBusMessage reply = callWithin(
        methodCall(QString::fromStdString(*busName), dde::ConnectMethod, {busText(topic_)}),
        connectTimeoutMs_);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        failure_ = failureOf(reply);
        return false;
    }
    const auto conversation =
        reply.signature() == QLatin1String("u") ? reply.arguments().constFirst().toUInt() : 0;
    if (conversation == 0) {
        failure_ = {DdeFailure::Cause::Refused, "it answered without a conversation"};
        return false;
    }
    // Later calls go to the very process that answered, not to whoever owns
    // the name by then.
    peer_ = reply.service().toStdString();
    conversation_ = conversation;
    return true;
}

bool DdeClientConv::pokeData(const std::string& item, const std::string& text) {
    failure_ = {};
    if (!isOpen()) {
        failure_.cause = DdeFailure::Cause::NoLink;
        return false;
    }
    QByteArray data(text.data(), qsizetype(text.size()));
    data.append('\0');
    const QDBusMessage reply =
        callWithin(methodCall(QString::fromStdString(peer_), dde::PokeMethod,
                              {QVariant::fromValue<uint>(conversation_), busText(topic_),
                               busText(item), QVariant::fromValue<uint>(dde::CfText), data}),
                   timeoutMs_);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    failure_ = failureOf(reply);
    return false;
}

void DdeClientConv::closeLink() {
    if (!isOpen())
        return;
    // Sent without waiting: the conversation is over for us whatever the
    // server answers.
    QDBusConnection::sessionBus().send(methodCall(QString::fromStdString(peer_),
                                                  dde::DisconnectMethod,
                                                  {QVariant::fromValue<uint>(conversation_)}));
    conversation_ = 0;
    peer_.clear();
}

} // namespace vellaro
