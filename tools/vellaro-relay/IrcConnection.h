#pragma once

#include <deque>
#include <string>

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslSocket>
#include <QTimer>

#include "PlaySink.h"
#include "relay/RelayOptions.h"

namespace vellaro {

struct IrcMessage;

// The relay's own IRC client as a sink for its plays: it keeps a connection to
// the server and a seat in the channel, reconnecting when it drops, and sends
// each text as a PRIVMSG to the channel. Says on stderr what it does.
class IrcConnection : public PlaySink {
    Q_OBJECT
public:
    // password is sent when not empty; caCertificates are trusted besides the
    // system's authorities.
    IrcConnection(RelayOptions options, std::string password, QList<QSslCertificate> caCertificates,
                  QObject* parent = nullptr);
    ~IrcConnection() override;

    void start() override;
    std::optional<std::string> unavailable() override;
    const std::string& channel() const override { return options_.channel; }
    std::size_t textBudget() const override;
    bool sendText(const std::string& text) override;
    // Sends QUIT and waits at most 2 s for the server to close the connection.
    void close(const std::string& reason) override;

private:
    enum class State { Disconnected, Connecting, Registering, Registered, Joined, Closed };

    void connectToServer();
    void onConnected();
    void onReadyRead();
    void onLost(const std::string& reason);
    void finishClosing();
    void handle(const IrcMessage& message);
    // Sends line and CR LF, unless the line could end early or exceeds the
    // protocol's limit; counted as sent outside the plays. False when the
    // connection was lost meanwhile.
    bool sendLine(std::string line);
    // False, with the connection lost, when too much waits to be sent already.
    bool write(const std::string& wire);
    // The server's capabilities, asked for before registering: echo-message,
    // where offered, shows the texts as the channel shows them.
    void onCap(const IrcMessage& message);
    // Our text to the channel as the server relayed it back.
    void onEcho(const std::string& text);

    RelayOptions options_;
    std::string password_;
    QSslSocket socket_;
    QTimer reconnectTimer_;
    QTimer joinTimer_;
    QTimer idleTimer_;  // no word from the server for long: ask, then give up
    QTimer closeTimer_; // the server keeps the connection after our QUIT
    bool closing_ = false;
    bool pinged_ = false;
    State state_ = State::Disconnected;
    QByteArray inbox_;
    bool dropping_ = false; // inside a line too long to keep
    std::string nick_;      // the nick the server knows us by
    std::string source_;    // "nick!user@host" as the server shows us to others
    int nickTries_ = 0;
    int backoffSeconds_ = 1;
    std::string offered_; // the capabilities listed so far
    bool echoes_ = false; // the server echoes our messages
    // The texts sent to the channel and not yet echoed, oldest first.
    std::deque<std::string> unechoed_;
};

} // namespace vellaro
