// The relay against servers that misbehave: one that never says a word, one
// that drops the connection in the middle of a play, one that sends a line of
// 10 MB. Each is a small scripted server on 127.0.0.1.

#include <algorithm>
#include <atomic>
#include <csignal>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include "dde/DdeBusName.h"
#include "relay/harness/RelayProcess.h"
#include "relay/harness/ScriptedServer.h"
#include "support/TempDir.h"

using namespace vellaro;
using namespace vellaro::test;
using namespace Qt::StringLiterals;

namespace {

const std::string Channel = "#art";

QStringList relayArguments(quint16 port, const QString& service) {
    return {u"--server"_s, u"127.0.0.1:%1"_s.arg(port), u"--nick"_s, u"painter"_s, u"--channel"_s,
            QString::fromStdString(Channel), u"--service"_s, service, u"--timeout"_s, u"1"_s,
            // the texts as the files hold them
            u"--theme-colours"_s};
}

// The texts of the PRIVMSGs to the channel among lines.
std::vector<std::string> privmsgs(const std::vector<std::string>& lines) {
    const std::string head = "PRIVMSG " + Channel + " :";
    std::vector<std::string> texts;
    for (const std::string& line : lines)
        if (line.starts_with(head))
            texts.push_back(line.substr(head.size()));
    return texts;
}

bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The most memory the process has held at once, in KiB; -1 when unknown.
long peakMemoryKb(qint64 pid) {
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Lets the relay's freed memory show at once: blocks that AddressSanitizer
// holds back would count as growth.
void limitQuarantine() {
    const QByteArray asan = qgetenv("ASAN_OPTIONS");
    if (!asan.contains("quarantine_size_mb"))
        qputenv("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "quarantine_size_mb=1");
}

// Whether a program serves the DDE service on the session bus.
bool served(const QString& service) {
    const auto busName = DdeBusName(service.toStdString());
    return busName && QDBusConnection::sessionBus()
                          .interface()
                          ->isServiceRegistered(QString::fromStdString(*busName))
                          .value();
}

} // namespace

class RelayFaultTest : public QObject {
    Q_OBJECT

    TempDir files_;

    std::string writeFile(const char* name, const std::string& bytes) {
        WriteFileBytes(files_.file(name), bytes);
        return files_.file(name);
    }

private slots:
    // Accepts the connection and says nothing: the relay gives up on it,
    // waits longer each time, answers the editor at once all the while, and
    // joins when a later connection is answered.
    void silentServer() {
        ScriptedServer server([](ScriptedServer::Connection& c) {
            if (c.number() >= 3 && !c.welcome(Channel))
                return;
            c.serveUntilClosed();
        });
        const QString service = NextRelayService();
        RelayProcess relay(relayArguments(server.port(), service));
        const std::string path = writeFile("silent", "hello\r\n");

        QVERIFY(relay.waitForOutput("connected", 5000));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!PokeRelay(service, "/play " + path + " 0"));
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(relay.waitForOutput("not in #art yet", 1000));

        QVERIFY(relay.waitForOutput("no welcome from the server in time", 5000));
        QVERIFY(relay.waitForOutput("reconnecting in 1 s", 1000));
        QVERIFY(ScriptedServer::waitUntil([&] { return server.connections() >= 2; }, 5000));
        QVERIFY(relay.waitForOutput("reconnecting in 2 s", 5000));
        QCOMPARE(relay.output().count("no welcome from the server in time"), qsizetype(2));

        QVERIFY(relay.waitForOutput("joined #art", 10000));
        QCOMPARE(server.connections(), 3);
        QVERIFY(PokeRelay(service, "/play " + path + " 0"));
        QVERIFY(ScriptedServer::waitUntil(
            [&] { return privmsgs(server.linesOf(3)) == std::vector<std::string>{"hello"}; },
            5000));
    }

    // The server closes the connection two lines into a play: the rest of
    // that play is abandoned, never sent on the next connection, and the
    // relay plays again once it is back.
    void connectionClosedMidPlay() {
        ScriptedServer server([](ScriptedServer::Connection& c) {
            if (!c.welcome(Channel))
                return;
            if (c.number() == 1) {
                for (int texts = 0; texts < 2;) {
                    const auto line = c.readLine(10000);
                    if (!line)
                        return;
                    texts += line->starts_with("PRIVMSG ");
                }
                return;
            }
            c.serveUntilClosed();
        });
        const QString service = NextRelayService();
        RelayProcess relay(relayArguments(server.port(), service));
        QVERIFY(relay.waitForOutput("joined #art", 5000));

        std::string content;
        for (int i = 1; i <= 10; ++i)
            content += "first " + std::to_string(i) + "\r\n";
        QVERIFY(PokeRelay(service, "/play " + writeFile("long", content) + " 200"));
        QVERIFY(relay.waitForOutput("connection lost", 10000));
        QVERIFY(relay.waitForOutput("1 play(s) abandoned", 1000));
        QVERIFY(ScriptedServer::waitUntil([&] { return relay.output().count("joined #art") == 2; },
                                          10000));

        QVERIFY(PokeRelay(service, "/play " + writeFile("again", "second\r\n") + " 0"));
        QVERIFY(
            ScriptedServer::waitUntil([&] { return !privmsgs(server.linesOf(2)).empty(); }, 5000));
        QTest::qWait(500); // nothing more comes
        QCOMPARE(privmsgs(server.linesOf(2)), std::vector<std::string>{"second"});
        const auto first = privmsgs(server.linesOf(1));
        QVERIFY(first.size() >= 2 && first.size() < 10);
        for (std::size_t i = 0; i < first.size(); ++i)
            QCOMPARE(first[i], "first " + std::to_string(i + 1));
        QCOMPARE(server.connections(), 2);
    }

    // A server that floods PINGs and never reads the answers: at most 64 KiB
    // of them wait to be sent, then the relay drops the connection as stalled
    // and makes a new one, its memory bounded all the while.
    void serverThatStopsReading() {
        ScriptedServer server([](ScriptedServer::Connection& c) {
            if (!c.welcome(Channel))
                return;
            if (c.number() > 1) {
                c.serveUntilClosed();
                return;
            }
            std::string pings;
            for (int i = 0; i < 1000; ++i)
                pings += "PING :flood\r\n";
            while (c.send(pings))
                ;
        });
        limitQuarantine();
        RelayProcess relay(relayArguments(server.port(), NextRelayService()));
        QVERIFY(relay.waitForOutput("joined #art", 5000));

        const long before = peakMemoryKb(relay.pid());
        QVERIFY(before > 0);
        // Unbounded, the relay grows by some 100 MB a second: stop well before.
        const auto grownKb = [&] { return peakMemoryKb(relay.pid()) - before; };
        QVERIFY(ScriptedServer::waitUntil(
            [&] { return relay.output().contains("stopped reading") || grownKb() > 256 * 1024; },
            20000));
        QVERIFY2(grownKb() < 8 * 1024, qPrintable(u"grew by %1 KiB"_s.arg(grownKb())));
        QVERIFY(relay.output().contains("connection lost: the server stopped reading"));
        QVERIFY(ScriptedServer::waitUntil([&] { return relay.output().count("joined #art") == 2; },
                                          10000));
        QCOMPARE(server.connections(), 2);
    }

    // The server takes the QUIT but keeps the connection open: the relay lets
    // the DDE service go at once, waits 2 s for the server, and ends.
    void signalWhileTheServerHoldsOn() {
        ScriptedServer server([](ScriptedServer::Connection& c) {
            if (c.welcome(Channel))
                c.serveUntilClosed();
        });
        const QString service = NextRelayService();
        RelayProcess relay(relayArguments(server.port(), service));
        QVERIFY(relay.waitForOutput("joined #art", 5000));
        QVERIFY(served(service));
        QElapsedTimer clock;
        clock.start();
        relay.signal(SIGTERM);
        QVERIFY(relay.waitForOutput("stopping on SIGTERM", 1000));
        QVERIFY(!served(service));
        QVERIFY(relay.running());
        QVERIFY2(relay.waitForCleanExit(4000), relay.output().constData());
        QVERIFY2(clock.elapsed() >= 1900 && clock.elapsed() < 3000,
                 qPrintable(QString::number(clock.elapsed())));
        QVERIFY(holds(server.linesOf(1), "QUIT :Vellaro relay stopped"));
        QCOMPARE(server.connections(), 1);
        QVERIFY(!relay.output().contains("reconnecting"));
    }

    // Between two tries to connect, a signal ends the relay at once.
    void signalWhileDisconnected() {
        ScriptedServer server([](ScriptedServer::Connection&) {}); // closes each connection
        RelayProcess relay(relayArguments(server.port(), NextRelayService()));
        QVERIFY(relay.waitForOutput("reconnecting in 1 s", 5000));
        QElapsedTimer clock;
        clock.start();
        relay.signal(SIGINT);
        QVERIFY2(relay.waitForCleanExit(2000), relay.output().constData());
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(relay.output().contains("stopping on SIGINT"));
        QVERIFY(!relay.output().contains("reconnecting in 2 s"));
    }

    // Control characters from the server and in poked paths reach the log and
    // the refusals escaped, and a huge path only in part.
    void outsideTextShownEscapedAndCut() {
        ScriptedServer server([](ScriptedServer::Connection& c) {
            if (!c.welcome(Channel))
                return;
            c.send(":test.server 421 painter FOO :\x1b[2J\x1b]0;owned\x07 unknown\r\n");
            c.serveUntilClosed();
        });
        const QString service = NextRelayService();
        RelayProcess relay(relayArguments(server.port(), service));
        QVERIFY(relay.waitForOutput("unknown", 5000));

        // A path that would forge a line of the log, and one of 4 MiB.
        const QString forged =
            PokeRefusal(service, "/play /nowhere\nvellaro-relay: joined #evil 0");
        QVERIFY2(forged.startsWith(u"/nowhere\\nvellaro-relay: joined #evil: "_s),
                 qPrintable(forged));
        const QString huge = PokeRefusal(service, "/play /" + std::string(4 << 20, 'a') + " 0");
        QVERIFY2(!huge.isEmpty() && huge.size() < 300, qPrintable(huge.left(300)));
        QVERIFY(huge.contains(u"…"_s));
        QVERIFY(ScriptedServer::waitUntil([&] { return relay.output().count("refused: ") == 2; },
                                          5000));

        const QByteArray output = relay.output();
        QVERIFY2(output.contains("server: \\x1b[2J\\x1b]0;owned\\x07 unknown"), output.constData());
        QVERIFY(!output.contains('\x1b') && !output.contains('\x07'));
        QVERIFY(!output.contains("\nvellaro-relay: joined #evil"));
        QVERIFY(output.size() < 4096);
    }

    // Each numeric by which servers refuse a line to a channel abandons the
    // play at the line refused, its reason escaped in the log.
    void refusedLine_data() {
        QTest::addColumn<QByteArray>("numeric");
        for (const char* numeric : {"404", "408", "492"})
            QTest::newRow(numeric) << QByteArray(numeric);
    }
    void refusedLine() {
        QFETCH(QByteArray, numeric);
        ScriptedServer server([&](ScriptedServer::Connection& c) {
            if (!c.welcome(Channel))
                return;
            while (const auto line = c.readLine(10000))
                if (line->starts_with("PRIVMSG ")) {
                    c.send(":test.server " + numeric.toStdString() +
                           " painter #art :\x1b[31mno colours\x07 here\r\n");
                    break;
                }
            c.serveUntilClosed();
        });
        const QString service = NextRelayService();
        RelayProcess relay(relayArguments(server.port(), service));
        QVERIFY(relay.waitForOutput("joined #art", 5000));
        const std::string path = writeFile("refused", "a\r\nb\r\nc\r\n");
        QVERIFY(PokeRelay(service, "/play " + path + " 500"));
        QVERIFY(relay.waitForOutput("the server refused a line to #art: \\x1b[31mno colours\\x07 "
                                    "here; abandoned " +
                                        QByteArray::fromStdString(path) + " after line 1 of 3",
                                    5000));
        QTest::qWait(1200);
        QCOMPARE(privmsgs(server.linesOf(1)), std::vector<std::string>{"a"});
        QVERIFY(!relay.output().contains('\x1b'));
    }

    // A 10 MB line: the relay reads it to its end without holding it, stays
    // connected and goes on with the lines after it.
    void tenMegabyteLine() {
        std::atomic<bool> flood = false;
        ScriptedServer server([&](ScriptedServer::Connection& c) {
            if (!c.welcome(Channel))
                return;
            for (int waits = 0; !flood && waits < 100; ++waits)
                c.readLine(100);
            c.send(":test.server NOTICE painter :" + std::string(10 * 1024 * 1024, 'x') +
                   "\r\nPING :after-the-flood\r\n");
            c.serveUntilClosed();
        });
        limitQuarantine();
        const QString service = NextRelayService();
        RelayProcess relay(relayArguments(server.port(), service));
        QVERIFY(relay.waitForOutput("joined #art", 5000));

        const long before = peakMemoryKb(relay.pid());
        QVERIFY(before > 0);
        flood = true;
        QVERIFY(ScriptedServer::waitUntil(
            [&] { return holds(server.linesOf(1), "PONG :after-the-flood"); }, 30000));
        const long grownKb = peakMemoryKb(relay.pid()) - before;
        QVERIFY2(grownKb < 4 * 1024, qPrintable(u"grew by %1 KiB"_s.arg(grownKb)));
        QVERIFY(relay.output().contains("dropping it"));

        QVERIFY(PokeRelay(service, "/play " + writeFile("after", "after\r\n") + " 0"));
        QVERIFY(ScriptedServer::waitUntil(
            [&] { return privmsgs(server.linesOf(1)) == std::vector<std::string>{"after"}; },
            5000));
        QCOMPARE(server.connections(), 1);
        QVERIFY(!relay.output().contains("connection lost"));
    }

    // A PING whose answer, CR LF included, is 512 bytes is answered; one whose
    // answer would be a byte longer gets none rather than an over-long line,
    // and the connection goes on.
    void pongAtTheLineLimit() {
        const std::size_t limit = 512; // the protocol's, CR LF included
        const std::string longest(limit - std::string_view("PONG :\r\n").size(), 't');
        ScriptedServer server([&](ScriptedServer::Connection& c) {
            if (!c.welcome(Channel))
                return;
            c.send("PING :" + longest + "\r\nPING :" + longest + "u\r\nPING :after\r\n");
            c.serveUntilClosed();
        });
        const QString service = NextRelayService();
        RelayProcess relay(relayArguments(server.port(), service));
        QVERIFY(relay.waitForOutput("joined #art", 5000));
        QVERIFY(ScriptedServer::waitUntil([&] { return holds(server.linesOf(1), "PONG :after"); },
                                          5000));
        std::vector<std::string> pongs;
        for (const std::string& line : server.linesOf(1)) {
            QVERIFY2(line.size() + 2 <= limit, line.c_str());
            if (line.starts_with("PONG "))
                pongs.push_back(line);
        }
        QCOMPARE(pongs, (std::vector<std::string>{"PONG :" + longest, "PONG :after"}));
        QVERIFY(!relay.output().contains("connection lost"));
    }
};

QTEST_GUILESS_MAIN(RelayFaultTest)
#include "RelayFaultTest.moc"
