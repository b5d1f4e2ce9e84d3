#include "relay/harness/IrcServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include "relay/harness/ChildProcess.h"

namespace vellaro::test {

using namespace Qt::StringLiterals;

quint16 FreeLocalPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString NgircdPath() {
    QString path = QStandardPaths::findExecutable(u"ngircd"_s);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(u"ngircd"_s, {u"/usr/sbin"_s, u"/usr/local/sbin"_s});
    return path;
}

IrcServer::IrcServer(Options options) : options_(std::move(options)) {
    // Started as root, ngircd runs as "nobody": its pid file must be writable to it.
    QFile::setPermissions(dir_.path(), QFileDevice::Permissions(0x7777));
    port_ = FreeLocalPort();
    if (!options_.certFile.isEmpty())
        tlsPort_ = FreeLocalPort();
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

IrcServer::~IrcServer() {
    stop();
}

bool IrcServer::writeConfig() {
    QString config =
        QString(u"[Global]\n"
                "Name = irc.vellaro.test\n"
                "Info = Vellaro test server\n"
                "AdminInfo1 = test\nAdminInfo2 = test\nAdminEMail = test@vellaro.test\n"
                "Listen = 127.0.0.1\n"
                "Ports = %1\n"
                "PidFile = %2/ngircd.pid\n"
                "MotdFile = %2/ngircd.motd\n"
                u"HelpFile = %2/none\n"_s)
            .arg(port_)
            .arg(dir_.path());
    if (!options_.password.isEmpty())
        config += u"Password = "_s + QString::fromUtf8(options_.password) + u"\n"_s;
    config += u"[Limits]\nMaxConnectionsIP = 0\nMaxNickLength = 30\nMaxJoins = 0\n"_s;
    if (!options_.penalties)
        config += u"MaxPenaltyTime = 0\n"_s;
    config += u"[Options]\nDNS = no\nIdent = no\nPAM = no\n"
              u"IncludeDir = "_s +
              dir_.path() +
              u"/conf.d\n"
              u"[Operator]\nName = tester\nPassword = secret\n"_s;
    if (tlsPort_ != 0)
        config += u"[SSL]\nCertFile = %1\nKeyFile = %2\nPorts = %3\n"_s
                      .arg(options_.certFile, options_.keyFile)
                      .arg(tlsPort_);

    QFile file(dir_.filePath(u"ngircd.conf"_s));
    QFile motd(dir_.filePath(u"ngircd.motd"_s));
    if (!file.open(QIODevice::WriteOnly) || !motd.open(QIODevice::WriteOnly))
        return false;
    motd.write("Vellaro test server\n");
    return file.write(config.toUtf8()) == config.toUtf8().size();
}

bool IrcServer::start() {
    const QString ngircd = NgircdPath();
    if (ngircd.isEmpty()) {
        error_ = u"ngircd is not installed"_s;
        return false;
    }
    if (!writeConfig()) {
        error_ = u"cannot write the configuration"_s;
        return false;
    }
    const QString config = dir_.filePath(u"ngircd.conf"_s);
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(ngircd, {u"--configtest"_s, u"-f"_s, config});
    check.waitForFinished(10000);
    if (check.exitCode() != 0) {
        error_ = u"ngircd --configtest: "_s + QString::fromLocal8Bit(check.readAll());
        return false;
    }

    process_.start(ngircd, {u"--nodaemon"_s, u"-f"_s, config});
    const QDeadlineTimer deadline(10000);
    for (const quint16 port : {port_, tlsPort_}) {
        if (port != 0 && !WaitUntilListening(process_, port, deadline)) {
            error_ = u"ngircd did not start: "_s + QString::fromLocal8Bit(process_.readAll());
            return false;
        }
    }
    return true;
}

bool WaitUntilListening(QProcess& server, quint16 port, const QDeadlineTimer& deadline) {
    for (;;) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        if (probe.waitForConnected(500))
            return true;
        if (deadline.hasExpired() || server.state() == QProcess::NotRunning) {
            server.waitForFinished(100);
            return false;
        }
        QThread::msleep(50);
    }
}

void IrcServer::stop() {
    EndProcess(process_);
}

} // namespace vellaro::test
