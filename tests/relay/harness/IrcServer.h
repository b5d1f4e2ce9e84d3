#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vellaro::test {

// Debian's ngircd on 127.0.0.1, with a configuration, pid file and message of
// the day of its own in a temporary directory; stopped with the object.
// Operator "tester" with password "secret" may KILL.
class IrcServer {
public:
    struct Options {
        QString certFile; // with keyFile: also listen with TLS on tlsPort()
        QString keyFile;
        QByteArray password; // a server password, when not empty
        // Off: the server holds back no client's lines for sending fast, so
        // that a client's own pace shows.
        bool penalties = true;
    };

    explicit IrcServer(Options options);
    IrcServer() : IrcServer(Options{}) {}
    IrcServer(const IrcServer&) = delete;
    IrcServer& operator=(const IrcServer&) = delete;
    ~IrcServer();

    // Starts the server on its ports and waits until it accepts connections;
    // false, with the reason in error(), when it does not within 10 s.
    bool start();
    void stop();

    quint16 port() const { return port_; }
    quint16 tlsPort() const { return tlsPort_; }
    const QString& error() const { return error_; }

private:
    bool writeConfig();

    Options options_;
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
    quint16 tlsPort_ = 0;
    QString error_;
};

// Waits until server accepts connections on 127.0.0.1:port; false when it
// has ended or deadline has passed first.
bool WaitUntilListening(QProcess& server, quint16 port, const QDeadlineTimer& deadline);

// A TCP port on 127.0.0.1 that nothing listens on right now.
quint16 FreeLocalPort();

// The path of ngircd, or empty when it is not installed.
QString NgircdPath();

} // namespace vellaro::test
