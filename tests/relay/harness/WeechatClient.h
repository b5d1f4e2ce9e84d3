#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vellaro::test {

// Debian's weechat-headless with a home of its own, as a user runs it: its
// FIFO where WeeChat puts it by default, connected to the server on
// 127.0.0.1 as network "vt" and joined to a channel. Ended with the object.
class WeechatClient {
public:
    struct Options {
        bool quick = true; // no anti-flood delays: a quick play
        bool fifo = true;  // the fifo plugin on
    };
    WeechatClient(quint16 port, QByteArray nick, QByteArray channel, Options options);
    WeechatClient(quint16 port, QByteArray nick, QByteArray channel)
        : WeechatClient(port, std::move(nick), std::move(channel), Options{}) {}
    WeechatClient(const WeechatClient&) = delete;
    WeechatClient& operator=(const WeechatClient&) = delete;
    ~WeechatClient();

    // Starts WeeChat and waits for its FIFO (when on); false, with the reason
    // in error(), when it does not come within 10 s.
    bool start();
    void stop();
    // Ends it with SIGKILL, which leaves its FIFO behind.
    void kill();
    bool running() const { return process_.state() == QProcess::Running; }
    const QString& error() const { return error_; }

    // Its FIFO, and its channel's buffer "irc.vt.CHANNEL".
    QString fifo() const;
    QString buffer() const { return QStringLiteral("irc.vt.") + QString::fromUtf8(channel_); }
    // HOME and XDG_RUNTIME_DIR as WeeChat has them, for a relay that finds
    // its FIFO.
    QProcessEnvironment environment() const;
    // The relay's arguments that reach it, but for --service; it needs
    // environment() too.
    QStringList relayArguments() const;
    // Runs a WeeChat command ("/part") in the channel's buffer, through the FIFO.
    bool command(const QByteArray& line);

private:
    quint16 port_;
    QByteArray nick_;
    QByteArray channel_;
    Options options_;
    QTemporaryDir dir_;
    QProcess process_;
    QString error_;
};

// The path of weechat-headless, or empty when it is not installed.
QString WeechatPath();

} // namespace vellaro::test
