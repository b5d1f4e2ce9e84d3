/*
 * Runs the relay as a child process and gathers stdout and stderr in one growing buffer. Waiting
 * for a text polls that buffer, so words read during an earlier wait can still be found by a later
 * one.
 */
#include "RelayProcess.h"

#include "ChildProcess.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>

namespace vellaro::test {

RelayProcess::RelayProcess(const QStringList& arguments, const QByteArray& password) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A password inherited from the test's own environment would otherwise reach a relay that was
    // given none.
    environment.remove("VELLARO_IRC_PASSWORD");
    if (!password.isEmpty())
        environment.insert("VELLARO_IRC_PASSWORD", QString::fromUtf8(password));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(VELLARO_RELAY, arguments);
    process_.waitForStarted(5000);
}

RelayProcess::~RelayProcess() {
    EndProcess(process_);
}

const QByteArray& RelayProcess::output() {
    // Take in what the relay has written by now, without waiting for more.
    while (process_.waitForReadyRead(0))
        ;
    output_ += process_.readAll();
    return output_;
}

bool RelayProcess::waitForOutput(const QByteArray& text, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!output().contains(text)) {
        // Look once more, as the relay may have written the text just before it ended.
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return output().contains(text);
        process_.waitForReadyRead(int(std::min<qint64>(50, deadline.remainingTime())));
    }
    return true;
}

} // namespace vellaro::test
