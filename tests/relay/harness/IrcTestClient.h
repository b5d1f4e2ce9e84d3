#pragma once

#include <functional>

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QTcpSocket>

namespace vellaro::test {

// A plain IRC client for the tests: joins a channel and keeps every line the
// server sends it, byte for byte, with the time it came.
class IrcTestClient {
public:
    struct Line {
        QByteArray bytes; // without CR LF
        qint64 at;        // milliseconds on the shared test clock
        qint64 atMicros;  // the same, in microseconds
    };
    struct Message {
        QByteArray text; // the PRIVMSG's text, byte for byte
        QByteArray line; // the whole line as relayed
        qint64 at;
        qint64 atMicros;
    };

    // Connects to 127.0.0.1:port, registers as nick and joins channel.
    bool join(quint16 port, const QByteArray& nick, const QByteArray& channel,
              const QByteArray& password = {});

    void send(const QByteArray& line); // CR LF is added

    // Reads on until done() holds or timeoutMs pass; whether it holds.
    bool waitFor(const std::function<bool()>& done, int timeoutMs);
    // Reads on until quietMs pass without a message from nick: the server may
    // hold back what came too fast.
    void waitUntilQuiet(const QByteArray& nick, int quietMs);

    const QList<Line>& lines() const { return lines_; }
    // The PRIVMSGs to the channel from nick, in order.
    QList<Message> messagesFrom(const QByteArray& nick) const;
    // How many times nick joined the channel.
    int joinsOf(const QByteArray& nick) const;

    // The shared test clock, in milliseconds and in microseconds.
    static qint64 now();
    static qint64 nowMicros();

private:
    void read();

    QTcpSocket socket_;
    QByteArray inbox_;
    QByteArray channel_;
    QList<Line> lines_;
};

} // namespace vellaro::test
