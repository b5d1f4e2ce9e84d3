#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace vellaro::test {

// vellaro-relay in a process of its own, its stderr kept; ended with the object.
class RelayProcess {
public:
    // password: VELLARO_IRC_PASSWORD for it, when not empty.
    explicit RelayProcess(const QStringList& arguments, const QByteArray& password = {});
    RelayProcess(const RelayProcess&) = delete;
    RelayProcess& operator=(const RelayProcess&) = delete;
    ~RelayProcess();

    // Waits until the relay has said text on stderr, at most timeoutMs.
    bool waitForOutput(const QByteArray& text, int timeoutMs);
    // Everything said so far.
    const QByteArray& output();
    bool running() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
    QByteArray output_;
};

} // namespace vellaro::test
