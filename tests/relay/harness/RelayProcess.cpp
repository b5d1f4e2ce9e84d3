/*
 * Runs the relay as a child process and talks to it over D-Bus, either through the DDE client
 * class or with bare method calls. A RelayProcess gathers output only while one of its methods
 * runs, so the waits work in short slices and call output() between them. RunRelay() is the
 * one-shot form, with stdout and stderr kept apart. In both, a sanitizer report in the collected
 * text ends the whole test program through qFatal.
 */
#include "relay/harness/RelayProcess.h"

#include <csignal>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>

#include "dde/DdeBusName.h"
#include "dde/DdeClientConv.h"
#include "dde/DdeContract.h"
#include "relay/harness/ChildProcess.h"
#include "support/SanitizerReport.h"

namespace vellaro::test {

using namespace Qt::StringLiterals;

RelayProcess::RelayProcess(const QStringList& arguments, const QByteArray& password,
                           QProcessEnvironment environment) {
    // A password inherited from the environment of the test run must not reach a relay that was
    // given none.
    environment.remove(u"VELLARO_IRC_PASSWORD"_s);
    if (!password.isEmpty())
        environment.insert(u"VELLARO_IRC_PASSWORD"_s, QString::fromUtf8(password));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QStringLiteral(VELLARO_RELAY), arguments);
    process_.waitForStarted(5000);
}

RelayProcess::~RelayProcess() {
    // A relay that died on its own, or that a sanitizer stopped, fails the test
    // even when what the test saw looked like a refusal.
    output();
    // Taken before EndProcess(), so that an end brought about there does not count as a crash.
    // QProcess reports death by a signal as CrashExit, so a relay that a test killed with signal()
    // and saw end counts as crashed too.
    const bool crashed =
        process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::CrashExit;
    EndProcess(process_);
    output_ += process_.readAll();
    if (crashed || HoldsSanitizerReport(output_.toStdString()))
        qFatal("vellaro-relay crashed:\n%s", output_.constData());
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
        // The relay may have written between the check above and its end, so the output is read
        // and searched once more before giving up.
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return output().contains(text);
        // Waits in slices of at most 50 ms, cut to the time left: with 120 ms to go and a silent
        // relay, about 50, 50 and 20.
        process_.waitForReadyRead(int(std::min<qint64>(50, deadline.remainingTime())));
    }
    return true;
}

RelayRun RunRelay(const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.start(QStringLiteral(VELLARO_RELAY), arguments);
    RelayRun run;
    // exitCode stays empty both on a time-out and when a signal ended the relay; out and err are
    // filled in either case.
    if (process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    EndProcess(process);
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    if (HoldsSanitizerReport(run.err.toStdString()))
        qFatal("vellaro-relay crashed:\n%s", run.err.constData());
    return run;
}

void RelayProcess::signal(int number) {
    // Never process 0, which would signal every test of the run.
    if (process_.processId() > 0)
        ::kill(pid_t(process_.processId()), number);
}

std::optional<int> RelayProcess::waitForExit(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Each slice that passes without an end moves the relay's output into output_; the call after
    // the loop takes what came last.
    while (process_.state() != QProcess::NotRunning && !deadline.hasExpired())
        if (!process_.waitForFinished(int(std::min<qint64>(50, deadline.remainingTime()))))
            output();
    output();
    // Still running and killed by a signal give the same empty result, so waitForCleanExit() is
    // false for both.
    if (process_.state() != QProcess::NotRunning || process_.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return process_.exitCode();
}

// Gives vtRelay1, then vtRelay2 and so on. The count is a plain int of this process, so the calls
// must not overlap between threads.
QString NextRelayService() {
    static int count = 0;
    return u"vtRelay%1"_s.arg(++count);
}

bool PokeRelay(const QString& service, const std::string& text) {
    DdeClientConv conv;
    conv.setLink(service.toStdString(), "command");
    if (!conv.openLink())
        return false;
    // The item is a single space, as in PokeRefusal(). The link is closed whether or not the poke
    // was acknowledged.
    const bool acknowledged = conv.pokeData(" ", text);
    conv.closeLink();
    return acknowledged;
}

QString PokeRefusal(const QString& service, const std::string& text) {
    const auto busName = DdeBusName(service.toStdString());
    if (!busName)
        return QStringLiteral("no bus name");
    const auto call = [&](const char* method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QString::fromStdString(*busName), QLatin1String(dde::ObjectPath),
            QLatin1String(dde::Interface), QLatin1String(method));
        message.setArguments(arguments);
        // Blocks for up to 10 s. A time-out also comes back as an error message, so PokeRefusal()
        // then returns that text as if it were the refusal.
        return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
    };
    const QDBusMessage connected = call(dde::ConnectMethod, {QStringLiteral("command")});
    if (connected.type() != QDBusMessage::ReplyMessage)
        return connected.errorMessage();
    // The first value of the connect reply names the conversation; the poke and the disconnect
    // hand it back unchanged.
    const QVariant conversation = connected.arguments().value(0);
    // CF_TEXT data ends with a NUL, hence the extra byte: "abc" travels as four bytes.
    const QDBusMessage poked =
        call(dde::PokeMethod, {conversation, QStringLiteral("command"), QStringLiteral(" "),
                               QVariant::fromValue(dde::CfText),
                               QByteArray(text.data(), qsizetype(text.size())) + '\0'});
    // Sent after a refused poke as well, so the conversation does not stay open; its own reply
    // does not affect the result.
    call(dde::DisconnectMethod, {conversation});
    return poked.type() == QDBusMessage::ReplyMessage ? QString() : poked.errorMessage();
}

} // namespace vellaro::test
