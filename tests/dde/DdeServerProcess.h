#pragma once

#include <csignal>

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>

#include "dde/DdeBusName.h"
#include "dde/DdeContract.h"
#include "support/SanitizerReport.h"

namespace vellaro::test {

// A dde_test_server in a process of its own, ended with the object.
class DdeServerProcess {
public:
    DdeServerProcess(const QString& service, const QString& topic, const QString& mode,
                     const QString& refusal = {})
        : service_(service) {
        QStringList arguments{service, topic, mode};
        if (!refusal.isNull())
            arguments << refusal;
        process_.start(QStringLiteral(DDE_TEST_SERVER), arguments);
        process_.waitForReadyRead(10000);
        firstLine_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~DdeServerProcess() {
        resume();
        process_.kill();
        process_.waitForFinished(5000);
        // Killed, the server would otherwise take a sanitizer's report with it.
        const QByteArray errors = process_.readAllStandardError();
        if (HoldsSanitizerReport(errors.toStdString()))
            qFatal("dde_test_server:\n%s", errors.constData());
    }
    DdeServerProcess(const DdeServerProcess&) = delete;
    DdeServerProcess& operator=(const DdeServerProcess&) = delete;

    bool ready() const { return firstLine_ == QLatin1String("ready"); }
    const QString& firstLine() const { return firstLine_; }

    // The next poke the server reported, or an empty text after waitMs.
    QString nextPoke(int waitMs = 5000) {
        if (!process_.canReadLine())
            process_.waitForReadyRead(waitMs);
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    // Whether the server still holds conversation number n of this process's
    // bus connection, which every client in the process shares. Asks with a
    // poke, which the server reports when it holds the conversation.
    bool holdsConversation(uint n, const QString& topic = QStringLiteral("command")) {
        const auto busName = DdeBusName(service_.toStdString());
        if (!busName)
            return false;
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromStdString(*busName), QLatin1String(dde::ObjectPath),
            QLatin1String(dde::Interface), QLatin1String(dde::PokeMethod));
        call.setArguments({QVariant::fromValue(n), topic, QStringLiteral(" "),
                           QVariant::fromValue(uint(dde::CfText)), QByteArray("?", 2)});
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
        return reply.errorName() != QLatin1String(dde::NoConversationError);
    }

    // A stopped server keeps its bus name but answers nothing, like a hung one.
    // Returns once the kernel shows it stopped.
    void pause() {
        signal(SIGSTOP);
        const QDeadlineTimer deadline(5000);
        while (state() != 'T' && !deadline.hasExpired())
            QThread::msleep(1);
    }
    void resume() { signal(SIGCONT); }

    // The server's state as the kernel shows it ('R', 'S', 'T' stopped, ...),
    // or '?' when it is gone.
    char state() const {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process_.processId()));
        if (process_.processId() <= 0 || !stat.open(QIODevice::ReadOnly))
            return '?';
        const QByteArray line = stat.readAll();
        const qsizetype end = line.lastIndexOf(')');
        return end >= 0 && end + 2 < line.size() ? line[end + 2] : '?';
    }

private:
    // Never process 0: that would signal the whole process group, every test
    // that runs beside this one.
    void signal(int number) {
        if (process_.processId() > 0)
            ::kill(pid_t(process_.processId()), number);
    }

    QString service_;
    QProcess process_;
    QString firstLine_;
};

// The line a dde_test_server prints for a poke of data to item on "command".
inline QString PokeLine(const QByteArray& item, const QByteArray& data) {
    return QString::fromLatin1("poke command " + item.toHex() + " 1 " + data.toHex());
}

} // namespace vellaro::test
