#include "relay/harness/InspircdServer.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>

#include "relay/harness/ChildProcess.h"
#include "relay/harness/IrcServer.h"

namespace vellaro::test {

using namespace Qt::StringLiterals;

QString InspircdPath() {
    const QString path = u"/usr/sbin/inspircd"_s;
    return QFile::exists(path) ? path : QString();
}

InspircdServer::InspircdServer() {
    port_ = FreeLocalPort();
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

InspircdServer::~InspircdServer() {
    EndProcess(process_);
}

bool InspircdServer::writeConfig() {
    // No penalty for commands, no fake lag, no limit on clients from one
    // address: only the channels' modes hold anyone back.
    const QString config =
        QString(u"<server name=\"irc.vellaro.test\" description=\"Vellaro test server\" "
                "network=\"VellaroTest\">\n"
                "<admin name=\"test\" nick=\"test\" email=\"test@vellaro.test\">\n"
                "<bind address=\"127.0.0.1\" port=\"%1\" type=\"clients\">\n"
                "<connect name=\"main\" allow=\"*\" timeout=\"20\" pingfreq=\"2m\" "
                "hardsendq=\"1M\" softsendq=\"1M\" recvq=\"64K\" threshold=\"100000\" "
                "commandrate=\"1000000\" fakelag=\"no\" localmax=\"1000\" globalmax=\"1000\" "
                "resolvehostnames=\"no\" useident=\"no\" limit=\"5000\">\n"
                "<files motd=\"%2/motd\">\n"
                "<pid file=\"%2/inspircd.pid\">\n"
                "<log method=\"file\" type=\"* -USERINPUT -USEROUTPUT\" level=\"default\" "
                "target=\"%2/inspircd.log\">\n"
                "<options syntaxhints=\"no\">\n"
                "<dns server=\"127.0.0.1\" timeout=\"1\">\n"
                "<module name=\"cap\">\n"
                "<module name=\"ircv3\">\n"
                "<module name=\"ircv3_echomessage\">\n"
                "<module name=\"blockcolor\">\n"
                "<module name=\"stripcolor\">\n"
                u"<module name=\"messageflood\">\n"_s)
            .arg(port_)
            .arg(dir_.path());
    QFile file(dir_.filePath(u"inspircd.conf"_s));
    QFile motd(dir_.filePath(u"motd"_s));
    if (!file.open(QIODevice::WriteOnly) || !motd.open(QIODevice::WriteOnly))
        return false;
    motd.write("Vellaro test server\n");
    return file.write(config.toUtf8()) == config.toUtf8().size();
}

bool InspircdServer::start() {
    const QString installed = InspircdPath();
    if (installed.isEmpty()) {
        error_ = u"inspircd is not installed"_s;
        return false;
    }
    const QString program = dir_.filePath(u"inspircd"_s);
    if (!QFile::copy(installed, program) || !writeConfig()) {
        error_ = u"cannot prepare the server's directory"_s;
        return false;
    }
    QStringList arguments{u"--config="_s + dir_.filePath(u"inspircd.conf"_s), u"--nofork"_s};
    // It refuses to run as root unless told.
    if (::geteuid() == 0)
        arguments << u"--runasroot"_s;
    process_.start(program, arguments);
    if (!WaitUntilListening(process_, port_, QDeadlineTimer(10000))) {
        error_ = u"inspircd did not start: "_s + QString::fromLocal8Bit(process_.readAll());
        return false;
    }
    return true;
}

} // namespace vellaro::test
