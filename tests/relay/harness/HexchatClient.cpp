#include "relay/harness/HexchatClient.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include "relay/HexchatRemote.h"
#include "relay/harness/ChildProcess.h"

namespace vellaro::test {

using namespace Qt::StringLiterals;

namespace {

QDBusMessage callHexchat(const QString& path, const char* interface, const char* method,
                         const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(QString::fromLatin1(hexchat::Service), path,
                                       QString::fromLatin1(interface), QString::fromLatin1(method));
    message.setAutoStartService(false);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 5000);
}

} // namespace

bool HexchatOnTheBus() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QString::fromLatin1(hexchat::Service));
}

bool HexchatInstalled() {
    return !QStandardPaths::findExecutable(u"hexchat"_s).isEmpty() &&
           !QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty() &&
           !QStandardPaths::findExecutable(u"xdotool"_s).isEmpty();
}

HexchatClient::HexchatClient(quint16 port, QByteArray nick, QByteArray channel, Options options)
    : port_(port), nick_(std::move(nick)), channel_(std::move(channel)), options_(options) {}

HexchatClient::~HexchatClient() {
    stop();
}

bool HexchatClient::startDisplay() {
    // Xvfb picks a free display and writes its number to the descriptor
    // named, here its standard output.
    xvfb_.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-screen"_s, u"0"_s,
                            u"1024x768x24"_s});
    const QDeadlineTimer deadline(10000);
    QByteArray number;
    while (!number.contains('\n')) {
        if (deadline.hasExpired() ||
            (xvfb_.state() == QProcess::NotRunning && !xvfb_.waitForReadyRead(0))) {
            error_ =
                u"Xvfb did not start: "_s + QString::fromLocal8Bit(xvfb_.readAllStandardError());
            return false;
        }
        xvfb_.waitForReadyRead(100);
        number += xvfb_.readAllStandardOutput();
    }
    display_ = u':' + QString::fromLatin1(number.trimmed());
    return true;
}

// HexChat run by root first asks to confirm a warning, in a dialog that
// waits; the test confirms it as a user would.
bool HexchatClient::confirmRootWarning() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, display_);
    QProcess search;
    search.setProcessEnvironment(environment);
    search.start(u"xdotool"_s,
                 {u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--class"_s, u"hexchat"_s});
    if (!search.waitForFinished(15000)) {
        EndProcess(search);
        error_ = u"no window of HexChat's"_s;
        return false;
    }
    const QByteArray window = search.readAllStandardOutput().split('\n').value(0).trimmed();
    QProcess confirm;
    confirm.setProcessEnvironment(environment);
    confirm.start(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, QString::fromLatin1(window),
                                 u"key"_s, u"--clearmodifiers"_s, u"Return"_s});
    if (!confirm.waitForFinished(10000) || confirm.exitCode() != 0) {
        EndProcess(confirm);
        error_ =
            u"cannot confirm HexChat's warning: "_s + QString::fromLocal8Bit(confirm.readAll());
        return false;
    }
    return true;
}

bool HexchatClient::windowAppears(int timeoutMs) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, display_);
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QProcess search;
        search.setProcessEnvironment(environment);
        search.start(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--class"_s, u"hexchat"_s});
        if (search.waitForFinished(5000) && !search.readAllStandardOutput().trimmed().isEmpty())
            return true;
        EndProcess(search);
        QThread::msleep(200);
    }
    return false;
}

bool HexchatClient::start() {
    if (HexchatOnTheBus()) {
        error_ = u"another HexChat serves this session bus"_s;
        return false;
    }
    QFile config(dir_.filePath(u"hexchat.conf"_s));
    QFile servers(dir_.filePath(u"servlist.conf"_s));
    if (!config.open(QIODevice::WriteOnly) || !servers.open(QIODevice::WriteOnly)) {
        error_ = u"cannot write HexChat's configuration"_s;
        return false;
    }
    config.write("irc_nick1 = " + nick_ + "\nirc_nick2 = " + nick_ + "_\nirc_nick3 = " + nick_ +
                 "__\nirc_user_name = " + nick_ + "\nirc_real_name = test\n" +
                 "gui_slist_skip = 1\ngui_join_dialog = 0\n" +
                 QByteArray(options_.quick ? "net_throttle = 0\n" : ""));
    config.close();
    // Network vt, using the global nicks, connected at start.
    servers.write("v=2.16.1\n\nN=vt\nE=UTF-8 (Unicode)\nF=10\nD=0\nS=127.0.0.1/" +
                  QByteArray::number(port_) + "\nJ=" + channel_ + "\n");
    servers.close();

    if (!startDisplay())
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, display_);
    hexchat_.setProcessEnvironment(environment);
    hexchat_.setProcessChannelMode(QProcess::MergedChannels);
    hexchat_.start(u"hexchat"_s, {u"--cfgdir"_s, dir_.path()});
    if (!hexchat_.waitForStarted(5000)) {
        error_ = u"HexChat did not start: "_s + hexchat_.errorString();
        return false;
    }
    if (::getuid() == 0 && !confirmRootWarning())
        return false;
    const QDeadlineTimer deadline(20000);
    while (!HexchatOnTheBus()) {
        if (deadline.hasExpired() || !running()) {
            error_ = u"HexChat does not serve its bus name: "_s +
                     QString::fromLocal8Bit(hexchat_.readAll());
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

QStringList HexchatClient::relayArguments() const {
    return {u"--via"_s, u"hexchat"_s, u"--channel"_s, QString::fromLatin1(channel_)};
}

void HexchatClient::stop() {
    quit();
    EndProcess(xvfb_);
}

void HexchatClient::quit() {
    EndProcess(hexchat_);
}

bool HexchatClient::command(const QString& line) {
    const QDBusMessage connected =
        callHexchat(QString::fromLatin1(hexchat::ManagerPath), hexchat::ManagerInterface,
                    hexchat::ConnectMethod, {u"test"_s, u"test"_s, u"test"_s, u"1"_s});
    if (connected.type() != QDBusMessage::ReplyMessage || connected.arguments().isEmpty())
        return false;
    const QVariant value = connected.arguments().constFirst();
    const QString path = value.canConvert<QDBusObjectPath>() ? value.value<QDBusObjectPath>().path()
                                                             : value.toString();
    const QDBusMessage found =
        callHexchat(path, hexchat::PluginInterface, hexchat::FindContextMethod,
                    {QString(), QString::fromUtf8(channel_)});
    if (found.type() != QDBusMessage::ReplyMessage || found.arguments().isEmpty() ||
        found.arguments().constFirst().toUInt() == 0)
        return false;
    return callHexchat(path, hexchat::PluginInterface, hexchat::SetContextMethod,
                       {found.arguments().constFirst()})
                   .type() == QDBusMessage::ReplyMessage &&
           callHexchat(path, hexchat::PluginInterface, hexchat::CommandMethod, {line}).type() ==
               QDBusMessage::ReplyMessage;
}

} // namespace vellaro::test
