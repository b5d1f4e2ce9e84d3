#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vellaro::test {

// Debian's HexChat under an X server of its own (Xvfb, on the display it
// picks), with a configuration directory of its own, connected to the server
// on 127.0.0.1 as network "vt" and joined to a channel, on the test's
// session bus. Ended with the object, the X server after it.
class HexchatClient {
public:
    struct Options {
        bool quick = true; // no throttle of its own: a quick play
    };
    HexchatClient(quint16 port, QByteArray nick, QByteArray channel, Options options);
    HexchatClient(quint16 port, QByteArray nick, QByteArray channel)
        : HexchatClient(port, std::move(nick), std::move(channel), Options{}) {}
    HexchatClient(const HexchatClient&) = delete;
    HexchatClient& operator=(const HexchatClient&) = delete;
    ~HexchatClient();

    // Starts the X server and HexChat and waits until HexChat serves its bus
    // name; false, with the reason in error(), when that does not come in 20 s.
    bool start();
    void stop();
    // Ends HexChat alone, the X server left running.
    void quit();
    const QString& display() const { return display_; }
    // Whether a window of a HexChat shows on the X server within timeoutMs.
    bool windowAppears(int timeoutMs);
    bool running() const { return hexchat_.state() == QProcess::Running; }
    const QString& error() const { return error_; }

    // The relay's arguments that reach it, but for --service.
    QStringList relayArguments() const;
    // Runs a HexChat command ("part") in the channel's window, through its
    // D-Bus interface as any remote does.
    bool command(const QString& line);

private:
    bool startDisplay();
    bool confirmRootWarning();

    quint16 port_;
    QByteArray nick_;
    QByteArray channel_;
    Options options_;
    QTemporaryDir dir_;
    QProcess xvfb_;
    QProcess hexchat_;
    QString display_;
    QString error_;
};

// Whether HexChat and Xvfb are installed.
bool HexchatInstalled();

// Whether a HexChat serves its bus name on the session bus.
bool HexchatOnTheBus();

} // namespace vellaro::test
