/*
 * Runs headless WeeChat with its home and runtime directories inside the object's temporary
 * directory. start() passes the whole set-up as commands on the command line, then waits for the
 * FIFO that WeeChat creates. command() writes to that FIFO, so it works only with the fifo option
 * on and while WeeChat is running.
 */
#include "relay/harness/WeechatClient.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include "relay/harness/ChildProcess.h"

namespace vellaro::test {

using namespace Qt::StringLiterals;

QString WeechatPath() {
    return QStandardPaths::findExecutable(u"weechat-headless"_s);
}

WeechatClient::WeechatClient(quint16 port, QByteArray nick, QByteArray channel, Options options)
    : port_(port), nick_(std::move(nick)), channel_(std::move(channel)), options_(options) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

WeechatClient::~WeechatClient() {
    stop();
}

QProcessEnvironment WeechatClient::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, dir_.filePath(u"home"_s));
    environment.insert(u"XDG_RUNTIME_DIR"_s, dir_.filePath(u"run"_s));
    // Were these inherited, they would lead WeeChat to the user's own directories instead of those
    // under the new HOME.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "WEECHAT_HOME"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

QStringList WeechatClient::relayArguments() const {
    return {u"--via"_s, u"weechat"_s, u"--buffer"_s, buffer()};
}

QString WeechatClient::fifo() const {
    // The FIFO's full name is not known beforehand, so it is found by pattern; QDir lists a FIFO
    // only when System is asked for.
    const QStringList fifos = QDir(dir_.filePath(u"run/weechat"_s))
                                  .entryList({u"weechat_fifo*"_s}, QDir::System | QDir::Files);
    return fifos.isEmpty() ? QString() : dir_.filePath(u"run/weechat/"_s + fifos.first());
}

bool WeechatClient::start() {
    QDir(dir_.path()).mkpath(u"home"_s);
    QDir(dir_.path()).mkpath(u"run"_s);
    // A runtime directory is meant to be open to its owner alone.
    QFile::setPermissions(dir_.filePath(u"run"_s),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString server = u"127.0.0.1/%1"_s.arg(port_);
    // The order matters: the server must exist before its options can be set, and /connect comes
    // last so that they hold for the connection. The commands are joined with semicolons, so nick
    // and channel must not contain one.
    QStringList commands = {
        u"/set fifo.file.enabled "_s + (options_.fifo ? u"on"_s : u"off"_s),
        u"/server add vt "_s + server + u" -notls"_s,
        u"/set irc.server.vt.nicks "_s + QString::fromUtf8(nick_),
        u"/set irc.server.vt.username "_s + QString::fromUtf8(nick_),
        u"/set irc.server.vt.autojoin "_s + QString::fromUtf8(channel_),
    };
    if (options_.quick)
        commands << u"/set irc.server_default.anti_flood_prio_high 0"_s
                 << u"/set irc.server_default.anti_flood_prio_low 0"_s;
    commands << u"/connect vt"_s;
    process_.setProcessEnvironment(environment());
    process_.start(WeechatPath(), {u"--no-script"_s, u"-r"_s, commands.join(u';')});
    if (!process_.waitForStarted(5000)) {
        error_ = u"weechat-headless did not start: "_s + process_.errorString();
        return false;
    }
    // With the FIFO off there is no sign to wait for: true then means only that the process
    // started.
    if (!options_.fifo)
        return true;
    const QDeadlineTimer deadline(10000);
    while (fifo().isEmpty()) {
        // An early end of WeeChat stops the wait before the 10 s are over, and its output so far
        // goes into error_.
        if (deadline.hasExpired() || !running()) {
            error_ = u"no FIFO from WeeChat: "_s + QString::fromLocal8Bit(process_.readAll());
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

void WeechatClient::stop() {
    EndProcess(process_);
}

void WeechatClient::kill() {
    // SIGKILL leaves WeeChat no chance to clean up, so its FIFO may stay in the directory and
    // fifo() may still return it.
    process_.kill();
    process_.waitForFinished(5000);
}

bool WeechatClient::command(const QByteArray& line) {
    const QString path = fifo();
    // With O_NONBLOCK the open fails when no process reads the FIFO, instead of hanging on one
    // left behind. An empty path fails here as well.
    const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray bytes = buffer().toUtf8() + " *" + line + "\n";
    // The line goes out in a single write. True means that the FIFO took all of it, not that
    // WeeChat has run the command yet.
    const bool whole = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return whole;
}

} // namespace vellaro::test
