/*
 * Runs a real ngircd on the loopback address for tests, with its files in a directory of its own.
 * The constructor picks the ports, then start writes the configuration around them, has ngircd
 * check it, launches the server and returns once each port in use accepts a connection. When start
 * returns false, error_ holds the reason.
 */
#include "IrcServer.h"

#include "ChildProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace vellaro::test {

// Port 0 lets the system choose. The probe closes on return, which frees the number for ngircd to
// bind.
quint16 FreeLocalPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The sbin directories are tried second because an ordinary user's PATH often lacks them. An empty
// result means not found, which start reports.
QString NgircdPath() {
    QString path = QStandardPaths::findExecutable("ngircd");
    if (path.isEmpty())
        path = QStandardPaths::findExecutable("ngircd", {"/usr/sbin", "/usr/local/sbin"});
    return path;
}

IrcServer::IrcServer(Options options) : options_(std::move(options)) {
    // Started as root, ngircd runs as "nobody": its pid file must be writable to it.
    QFile::setPermissions(dir_.path(), QFileDevice::Permissions(0x7777));
    port_ = FreeLocalPort();
    // Without a certificate no TLS port is picked; writeConfig and start both take a zero tlsPort_
    // to mean no TLS.
    if (!options_.certFile.isEmpty())
        tlsPort_ = FreeLocalPort();
    // With the channels merged, readAll in start also returns what ngircd wrote to standard error.
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

IrcServer::~IrcServer() {
    stop();
}

bool IrcServer::writeConfig() {
    QString config =
        QString("[Global]\n"
                "Name = irc.vellaro.test\n"
                "Info = Vellaro test server\n"
                "AdminInfo1 = test\nAdminInfo2 = test\nAdminEMail = test@vellaro.test\n"
                "Listen = 127.0.0.1\n"
                "Ports = %1\n"
                "PidFile = %2/ngircd.pid\n"
                "MotdFile = %2/ngircd.motd\n"
                "HelpFile = %2/none\n")
            .arg(port_)
            .arg(dir_.path());
    // Must be added before [Limits] begins, since a setting belongs to the section last opened;
    // the same holds for MaxPenaltyTime below.
    if (!options_.password.isEmpty())
        config += "Password = " + options_.password + "\n";
    config += "[Limits]\nMaxConnectionsIP = 0\nMaxNickLength = 30\nMaxJoins = 0\n";
    if (!options_.penalties)
        config += "MaxPenaltyTime = 0\n";
    // No DNS or Ident lookups, so connecting waits on nothing outside the machine. IncludeDir
    // points into the server's own directory to keep system-wide settings out.
    config += "[Options]\nDNS = no\nIdent = no\nPAM = no\n"
              "IncludeDir = " +
              dir_.path() +
              "/conf.d\n"
              "[Operator]\nName = tester\nPassword = secret\n";
    if (tlsPort_ != 0)
        config += QString("[SSL]\nCertFile = %1\nKeyFile = %2\nPorts = %3\n")
                      .arg(options_.certFile, options_.keyFile)
                      .arg(tlsPort_);

    QFile file(dir_.filePath("ngircd.conf"));
    QFile motd(dir_.filePath("ngircd.motd"));
    if (!file.open(QIODevice::WriteOnly) || !motd.open(QIODevice::WriteOnly))
        return false;
    motd.write("Vellaro test server\n");
    // Both files are flushed and closed as they go out of scope, before start lets ngircd read
    // them.
    return file.write(config.toUtf8()) == config.toUtf8().size();
}

bool IrcServer::start() {
    const QString ngircd = NgircdPath();
    if (ngircd.isEmpty()) {
        error_ = "ngircd is not installed";
        return false;
    }
    if (!writeConfig()) {
        error_ = "cannot write the configuration";
        return false;
    }
    const QString config = dir_.filePath("ngircd.conf");
    // Checking first turns a bad configuration into ngircd's own message instead of a failed wait
    // for the port.
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(ngircd, {"--configtest", "-f", config});
    check.waitForFinished(10000);
    if (check.exitCode() != 0) {
        error_ = "ngircd --configtest: " + QString::fromLocal8Bit(check.readAll());
        return false;
    }

    process_.start(ngircd, {"--nodaemon", "-f", config});
    // One deadline of 10 seconds covers both ports together, not 10 seconds for each.
    const QDeadlineTimer deadline(10000);
    for (const quint16 port : {port_, tlsPort_}) {
        if (port == 0)
            continue;
        for (;;) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            if (probe.waitForConnected(500))
                break;
            // Tested only after a failed attempt, so each port is tried at least once. A server
            // that has exited ends the wait early; the short wait that follows lets its last
            // output arrive for the message.
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) {
                process_.waitForFinished(100);
                error_ = "ngircd did not start: " + QString::fromLocal8Bit(process_.readAll());
                return false;
            }
            QThread::msleep(50);
        }
    }
    return true;
}

// The destructor calls this too, so it can run on a process that never started or has already
// ended.
void IrcServer::stop() {
    EndProcess(process_);
}

} // namespace vellaro::test
