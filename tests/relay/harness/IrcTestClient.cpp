#include "relay/harness/IrcTestClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>

namespace vellaro::test {

qint64 IrcTestClient::now() {
    return nowMicros() / 1000;
}

qint64 IrcTestClient::nowMicros() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.nsecsElapsed() / 1000;
}

bool IrcTestClient::join(quint16 port, const QByteArray& nick, const QByteArray& channel,
                         const QByteArray& password) {
    channel_ = channel;
    socket_.connectToHost(QHostAddress::LocalHost, port);
    if (!socket_.waitForConnected(5000))
        return false;
    if (!password.isEmpty())
        send("PASS " + password);
    send("NICK " + nick);
    send("USER " + nick + " 0 * :test client");
    const auto seen = [&](const QByteArray& numeric) {
        return [this, numeric] {
            for (const Line& line : lines_)
                if (line.bytes.contains(numeric))
                    return true;
            return false;
        };
    };
    // Some servers drop a JOIN that comes before the welcome.
    if (!waitFor(seen(" 001 "), 10000))
        return false;
    send("JOIN " + channel);
    // The end of the channel's names list follows the join.
    return waitFor(seen(" 366 "), 10000);
}

void IrcTestClient::send(const QByteArray& line) {
    socket_.write(line + "\r\n");
    socket_.flush();
}

void IrcTestClient::read() {
    inbox_ += socket_.readAll();
    qsizetype end;
    while ((end = inbox_.indexOf("\r\n")) >= 0) {
        const QByteArray line = inbox_.left(end);
        inbox_.remove(0, end + 2);
        const qint64 micros = nowMicros();
        lines_.append(Line{line, micros / 1000, micros});
        if (line.startsWith("PING "))
            send("PONG " + line.mid(5));
    }
}

bool IrcTestClient::waitFor(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    read();
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        socket_.waitForReadyRead(int(std::min<qint64>(50, deadline.remainingTime())));
        QCoreApplication::processEvents();
        read();
    }
    return true;
}

void IrcTestClient::waitUntilQuiet(const QByteArray& nick, int quietMs) {
    qsizetype seen = -1;
    while (messagesFrom(nick).size() != seen) {
        seen = messagesFrom(nick).size();
        waitFor([&] { return messagesFrom(nick).size() != seen; }, quietMs);
    }
}

QList<IrcTestClient::Message> IrcTestClient::messagesFrom(const QByteArray& nick) const {
    QList<Message> messages;
    const QByteArray start = ":" + nick + "!";
    const QByteArray command = " PRIVMSG " + channel_ + " :";
    for (const Line& line : lines_) {
        if (!line.bytes.startsWith(start))
            continue;
        const qsizetype at = line.bytes.indexOf(command);
        if (at < 0 || line.bytes.indexOf(' ') != at)
            continue;
        messages.append(
            Message{line.bytes.mid(at + command.size()), line.bytes, line.at, line.atMicros});
    }
    return messages;
}

int IrcTestClient::joinsOf(const QByteArray& nick) const {
    int joins = 0;
    for (const Line& line : lines_)
        if (line.bytes.startsWith(":" + nick + "!") &&
            (line.bytes.contains(" JOIN :" + channel_) || line.bytes.endsWith(" JOIN " + channel_)))
            ++joins;
    return joins;
}

} // namespace vellaro::test
