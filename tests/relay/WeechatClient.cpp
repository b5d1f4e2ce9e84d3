/*
 * Runs a headless WeeChat in a temporary home and steers it through its FIFO. Starting it makes
 * the directories, passes the whole setup as start-up commands and, where a FIFO is wanted, waits
 * until one appears. Later commands look the FIFO up afresh and address the client's buffer by
 * name.
 */
#include "WeechatClient.h"

#include "ChildProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

namespace vellaro::test {

QString WeechatPath() {
    return QStandardPaths::findExecutable("weechat-headless");
}

WeechatClient::WeechatClient(quint16 port, QByteArray nick, QByteArray channel, Options options)
    : port_(port), nick_(std::move(nick)), channel_(std::move(channel)), options_(options) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

WeechatClient::~WeechatClient() {
    stop();
}

// HOME and the runtime directory point into dir_; the removed variables could lead WeeChat back to
// the user's own files. A relay given this same environment searches the same places for the FIFO.
QProcessEnvironment WeechatClient::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", dir_.filePath("home"));
    environment.insert("XDG_RUNTIME_DIR", dir_.filePath("run"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "WEECHAT_HOME"})
        environment.remove(name);
    return environment;
}

QString WeechatClient::fifo() const {
    // QDir counts a FIFO as a system file, so the Files filter alone would not list it.
    const QStringList fifos =
        QDir(dir_.filePath("run/weechat")).entryList({"weechat_fifo*"}, QDir::System | QDir::Files);
    return fifos.isEmpty() ? QString() : dir_.filePath("run/weechat/" + fifos.first());
}

bool WeechatClient::start() {
    QDir(dir_.path()).mkpath("home");
    QDir(dir_.path()).mkpath("run");
    QFile::setPermissions(dir_.filePath("run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString server = QString("127.0.0.1/%1").arg(port_);
    QStringList commands = {
        "/set fifo.file.enabled " + QString(options_.fifo ? "on" : "off"),
        "/server add vt " + server + " -notls",
        "/set irc.server.vt.nicks " + QString::fromUtf8(nick_),
        "/set irc.server.vt.username " + QString::fromUtf8(nick_),
        "/set irc.server.vt.autojoin " + QString::fromUtf8(channel_),
    };
    // Zero turns off WeeChat's own delay between outgoing messages.
    if (options_.quick)
        commands << "/set irc.server_default.anti_flood_prio_high 0"
                 << "/set irc.server_default.anti_flood_prio_low 0";
    // Connecting comes last, when nick, user name and autojoin are already set.
    commands << "/connect vt";
    process_.setProcessEnvironment(environment());
    process_.start(WeechatPath(), {"--no-script", "-r", commands.join(";")});
    if (!process_.waitForStarted(5000)) {
        error_ = "weechat-headless did not start: " + process_.errorString();
        return false;
    }
    if (!options_.fifo)
        return true;
    const QDeadlineTimer deadline(10000);
    while (fifo().isEmpty()) {
        // If WeeChat has ended, waiting on is pointless; its output goes into the error.
        if (deadline.hasExpired() || !running()) {
            error_ = "no FIFO from WeeChat: " + QString::fromLocal8Bit(process_.readAll());
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

void WeechatClient::stop() {
    EndProcess(process_);
}

// Unlike stop(), this gives WeeChat no chance to remove its FIFO, so the file stays behind with no
// reader.
void WeechatClient::kill() {
    process_.kill();
    process_.waitForFinished(5000);
}

bool WeechatClient::command(const QByteArray& line) {
    const QString path = fifo();
    // Without O_NONBLOCK this open would hang until something reads the FIFO; with it, a FIFO
    // without a reader fails at once.
    const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray bytes = buffer().toUtf8() + " *" + line + "\n";
    const bool whole = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return whole;
}

} // namespace vellaro::test
