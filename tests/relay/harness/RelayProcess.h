#pragma once

#include <optional>
#include <string>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace vellaro::test {

// vellaro-relay in a process of its own, its stderr kept; ended with the object.
class RelayProcess {
public:
    // password: VELLARO_IRC_PASSWORD for it, when not empty; environment: the
    // rest of its environment.
    explicit RelayProcess(
        const QStringList& arguments, const QByteArray& password = {},
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());
    RelayProcess(const RelayProcess&) = delete;
    RelayProcess& operator=(const RelayProcess&) = delete;
    ~RelayProcess();

    // Waits until the relay has said text on stderr, at most timeoutMs.
    bool waitForOutput(const QByteArray& text, int timeoutMs);
    // Everything said so far.
    const QByteArray& output();
    bool running() const { return process_.state() == QProcess::Running; }
    qint64 pid() const { return process_.processId(); }

    // Sends it the signal number.
    void signal(int number);
    // Waits until it has ended, at most timeoutMs; its exit code when it ended
    // by itself (not killed by a signal).
    std::optional<int> waitForExit(int timeoutMs);
    // Whether it ended by itself within timeoutMs with exit code 0.
    bool waitForCleanExit(int timeoutMs) { return waitForExit(timeoutMs) == 0; }

private:
    QProcess process_;
    QByteArray output_;
};

// What a run of vellaro-relay that ends by itself gave.
struct RelayRun {
    std::optional<int> exitCode; // none when it did not end within the time
    QByteArray out;
    QByteArray err;
};

// Runs vellaro-relay with arguments until it ends, at most timeoutMs.
RelayRun RunRelay(const QStringList& arguments, int timeoutMs);

// A DDE service name of its own for each relay, since the tests share a bus.
QString NextRelayService();

// Pokes text to the relay's service as the editor does: open, poke, close;
// whether the relay took it.
bool PokeRelay(const QString& service, const std::string& text);

// Pokes text to the relay's service on the bus itself: the message of the
// relay's refusal, empty when it took the poke.
QString PokeRefusal(const QString& service, const std::string& text);

} // namespace vellaro::test
