#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vellaro::test {

// Debian's InspIRCd 3 on 127.0.0.1, for channels whose modes matter: a
// configuration of its own in a temporary directory, with the modules for
// capabilities and echo-message, blocked (+c) and stripped (+S) colours and
// flood rules (+f). Clients are held back for nothing but those modes.
// Stopped with the object.
//
// Debian ships an AppArmor profile for /usr/sbin/inspircd that confines it
// to /etc/inspircd; the server runs from a copy of the program in its
// directory, which the profile does not name.
class InspircdServer {
public:
    InspircdServer();
    InspircdServer(const InspircdServer&) = delete;
    InspircdServer& operator=(const InspircdServer&) = delete;
    ~InspircdServer();

    // Starts the server and waits until it accepts connections; false, with
    // the reason in error(), when it does not within 10 s.
    bool start();

    quint16 port() const { return port_; }
    const QString& error() const { return error_; }

private:
    bool writeConfig();

    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
    QString error_;
};

// Debian's InspIRCd, or empty when it is not installed.
QString InspircdPath();

} // namespace vellaro::test
