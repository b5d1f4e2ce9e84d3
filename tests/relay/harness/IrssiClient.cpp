/*
 * Writes a home for irssi into the object's temporary directory, a config and a startup file, and
 * runs irssi on it in a pseudo-terminal. start() has to succeed before command() has a terminal to
 * type into. What irssi prints comes back through the PtyProcess, which start() searches for the
 * script's greeting and quotes in error() when that greeting does not come.
 */
#include "relay/harness/IrssiClient.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace vellaro::test {

using namespace Qt::StringLiterals;

QString IrssiPath() {
    return QStandardPaths::findExecutable(u"irssi"_s);
}

IrssiClient::IrssiClient(quint16 port, QByteArray nick, QByteArray channel, Options options)
    : port_(port), nick_(std::move(nick)), channel_(std::move(channel)), options_(options) {}

bool IrssiClient::start() {
    const QByteArray nick = nick_;
    // The values go between double quotes as they are, so nick and channel must hold no quote or
    // backslash. autoconnect and autojoin make irssi connect and join without a command typed.
    QByteArray config = "servers = ( { address = \"127.0.0.1\"; chatnet = \"vt\"; port = \"" +
                        QByteArray::number(port_) +
                        "\"; autoconnect = \"yes\"; use_tls = \"no\"; } );\n"
                        "chatnets = { vt = { type = \"IRC\"; }; };\n"
                        "channels = ( { name = \"" +
                        channel_ +
                        "\"; chatnet = \"vt\"; autojoin = \"yes\"; } );\n"
                        "settings = {\n"
                        "  core = { real_name = \"test\"; user_name = \"" +
                        nick + "\"; nick = \"" + nick + "\"; };\n";
    // The settings block is still open here: the quick options become a second section in it, next
    // to core, and the "};" below closes it.
    if (options_.quick)
        config += "  \"irc/core\" = { cmd_queue_speed = \"0\"; cmds_max_at_once = \"1000\"; };\n";
    config += "};\n";
    QFile configFile(dir_.filePath(u"config"_s));
    QFile startup(dir_.filePath(u"startup"_s));
    if (!configFile.open(QIODevice::WriteOnly) || !startup.open(QIODevice::WriteOnly)) {
        error_ = u"cannot write irssi's configuration"_s;
        return false;
    }
    configFile.write(config);
    configFile.close();
    // What a user types once; the perl module is loaded first, as irssi
    // would on the first /script command typed.
    if (options_.script)
        startup.write("load perl\nscript load " VELLARO_IRSSI_SCRIPT "\n");
    // Closing flushes both files to disk before irssi reads them. Without the script the startup
    // file is there but empty.
    startup.close();

    // Built from nothing rather than copied: beyond these three variables, each skipped when
    // unset, nothing of the test's environment reaches irssi.
    std::vector<std::string> environment;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"PATH", "LANG", "LC_ALL"})
        if (system.contains(QString::fromLatin1(name)))
            environment.push_back(std::string(name) + "=" +
                                  system.value(QString::fromLatin1(name)).toStdString());
    environment.push_back("TERM=xterm");
    environment.push_back("HOME=" + dir_.path().toStdString());
    if (!process_.start(IrssiPath().toStdString(), {"--home=" + dir_.path().toStdString()},
                        environment)) {
        error_ = u"irssi did not start"_s;
        return false;
    }
    // Without the script there is nothing to wait for, so start() then returns while irssi may
    // still be connecting.
    if (options_.script && !process_.waitForOutput("vellaro: listening on", 15000)) {
        error_ = u"irssi did not load the script: "_s + QString::fromStdString(process_.output());
        return false;
    }
    return true;
}

QStringList IrssiClient::relayArguments() const {
    return {u"--via"_s,    u"irssi"_s, u"--channel"_s, QString::fromLatin1(channel_),
            u"--socket"_s, socket()};
}

// The carriage return is what the Enter key sends; a terminal program in raw mode expects it
// rather than a line feed.
void IrssiClient::command(const QByteArray& line) {
    process_.type(line.toStdString() + "\r");
}

} // namespace vellaro::test
