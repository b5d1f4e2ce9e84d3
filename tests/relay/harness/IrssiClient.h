#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "relay/harness/PtyProcess.h"

namespace vellaro::test {

// Debian's irssi in a pseudo-terminal, with a home of its own, connected to
// the server on 127.0.0.1 as network "vt" and joined to a channel, the
// project's script loaded as a user loads it (/script load). Ended with the
// object.
class IrssiClient {
public:
    struct Options {
        bool quick = true;  // no command queue: a quick play
        bool script = true; // /script load vellaro.pl at start
    };
    IrssiClient(quint16 port, QByteArray nick, QByteArray channel, Options options);
    IrssiClient(quint16 port, QByteArray nick, QByteArray channel)
        : IrssiClient(port, std::move(nick), std::move(channel), Options{}) {}

    // Starts irssi and waits until it has loaded the script, when asked to;
    // false, with the reason in error(), when that does not come within 15 s.
    bool start();
    const QString& error() const { return error_; }
    PtyProcess& process() { return process_; }
    bool running() { return process_.running(); }

    // The script's socket in irssi's home.
    QString socket() const { return dir_.filePath(QStringLiteral("vellaro.sock")); }
    // The relay's arguments that reach it, but for --service.
    QStringList relayArguments() const;
    // Runs an irssi command ("/part #art") as typed in the channel's window.
    void command(const QByteArray& line);

private:
    quint16 port_;
    QByteArray nick_;
    QByteArray channel_;
    Options options_;
    QTemporaryDir dir_;
    PtyProcess process_;
    QString error_;
};

// The path of irssi, or empty when it is not installed.
QString IrssiPath();

} // namespace vellaro::test
