#pragma once

#include "IrcMessage.h"
#include "PlayScheduler.h"
#include "RelayOptions.h"
#include "dde/DdeServer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslSocket>
#include <QString>
#include <QTimer>

#include <optional>
#include <string>

namespace vellaro {

// The IRC client that plays pictures into a channel: it keeps a connection
// to the server and a seat in the channel, reconnecting when it drops, and
// serves the DDE topic "command" for the editor's "/play" commands. Says on
// stderr what it does.
class Relay : public QObject {
    Q_OBJECT
public:
    // password is sent when not empty; caCertificates are trusted besides the
    // system's authorities.
    Relay(RelayOptions options, QByteArray password, QList<QSslCertificate> caCertificates,
          QObject* parent = nullptr);

    // Starts serving the DDE service and connecting; false, with error, when
    // the service cannot be served.
    bool start(QString& error);

signals:
    // A failure that retrying cannot mend: the program should end.
    void fatal(const QString& reason);

private:
    enum class State { Disconnected, Connecting, Registering, Registered, Joined };

    void connectToServer();
    void onConnected();
    void onReadyRead();
    void onLost(const QString& reason);
    void handle(const IrcMessage& message);
    void handleJoined(const IrcMessage& message);
    void leaveChannel(const QString& why);
    void sendLine(const std::string& line);
    std::optional<QString> onPoke(const DdePoke& poke);
    void runPlays();
    void updateTarget();
    Millis now() const { return Millis(clock_.elapsed()); }

    RelayOptions options_;
    QByteArray password_;
    QSslSocket socket_;
    DdeServer dde_;
    PlayScheduler scheduler_;
    QTimer playTimer_;
    QTimer reconnectTimer_;
    QTimer joinTimer_;
    QTimer idleTimer_; // no word from the server for long: ask, then give up
    bool pinged_ = false;
    QElapsedTimer clock_;
    State state_ = State::Disconnected;
    QByteArray inbox_;
    std::string nick_;   // the nick the server knows us by
    std::string source_; // "nick!user@host" as the server shows us to others
    int nickTries_ = 0;
    int backoffSeconds_ = 1;
};

} // namespace vellaro
