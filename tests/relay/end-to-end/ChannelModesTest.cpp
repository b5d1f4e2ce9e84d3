// The relay in channels that do not cooperate, on Debian's InspIRCd: colours
// blocked (+c) or stripped (+S), a flood rule (+f), a kick and a stop in the
// middle of a play. Another client owns each channel and sets its modes, so
// that the relay is no channel operator.

#include <QTest>

#include "platform/ShownText.h"
#include "relay/harness/InspircdServer.h"
#include "relay/harness/IrcTestClient.h"
#include "relay/harness/RelayProcess.h"
#include "support/TempDir.h"

using namespace vellaro;
using namespace vellaro::test;
using namespace Qt::StringLiterals;

namespace {

const QByteArray Channel = "#art";
const QByteArray Nick = "painter";

// count lines of text, each in red on black.
std::string redLines(int count) {
    std::string lines;
    for (int i = 1; i <= count; ++i)
        lines += "\x03"
                 "04,01red " +
                 std::to_string(i) + "\r\n";
    return lines;
}

// text, then path as the log shows it.
QByteArray shown(const char* text, const std::string& path) {
    return text + QByteArray::fromStdString(ShownText(path));
}

} // namespace

class ChannelModesTest : public QObject {
    Q_OBJECT

    TempDir files_;

    // A server, the channel's owner with the channel's modes set, and a relay
    // joined to it.
    struct Setup {
        InspircdServer server;
        IrcTestClient owner;
        QString service = NextRelayService();
        std::unique_ptr<RelayProcess> relay;
    };
    bool setUp(Setup& s, const QByteArray& modes, QStringList more = {}) {
        if (!s.server.start()) {
            qWarning("%s", qPrintable(s.server.error()));
            return false;
        }
        if (!s.owner.join(s.server.port(), "owner", Channel))
            return false;
        if (!modes.isEmpty()) {
            s.owner.send("MODE " + Channel + " " + modes);
            if (!s.owner.waitFor([&] { return seen(s.owner, " MODE " + Channel); }, 5000))
                return false;
        }
        s.relay = std::make_unique<RelayProcess>(
            QStringList{u"--server"_s, u"127.0.0.1:%1"_s.arg(s.server.port()), u"--nick"_s,
                        QString::fromLatin1(Nick), u"--channel"_s, QString::fromLatin1(Channel),
                        u"--service"_s, s.service} +
            more);
        if (!s.relay->waitForOutput("joined #art", 10000)) {
            qWarning("%s", s.relay->output().constData());
            return false;
        }
        return s.owner.waitFor([&] { return s.owner.joinsOf(Nick) == 1; }, 5000);
    }

    static bool seen(const IrcTestClient& client, const QByteArray& text) {
        for (const auto& line : client.lines())
            if (line.bytes.contains(text))
                return true;
        return false;
    }

    std::string writeFile(const char* name, const std::string& bytes) {
        WriteFileBytes(files_.file(name), bytes);
        return files_.file(name);
    }

    bool play(Setup& s, const std::string& path, int delayMs) {
        return PokeRelay(s.service, "/play " + path + " " + std::to_string(delayMs));
    }

private slots:
    void initTestCase() { QVERIFY2(!InspircdPath().isEmpty(), "inspircd is not installed"); }

    // The server refuses the first line: that play is abandoned with the
    // server's reason, and the play queued after it goes on.
    void blockedColoursAbandonThePlay() {
        Setup s;
        QVERIFY(setUp(s, "+c", {u"--theme-colours"_s}));
        const std::string red = writeFile("red", redLines(5));
        QVERIFY(play(s, red, 300));
        QVERIFY(play(s, writeFile("plain", "plain one\r\nplain two\r\n"), 0));
        QVERIFY(s.relay->waitForOutput(shown("finished ", files_.file("plain")), 10000));
        const QByteArray output = s.relay->output();
        QVERIFY2(output.contains("the server refused a line to #art: You cannot send messages "
                                 "containing formatting characters"),
                 output.constData());
        QVERIFY2(output.contains(shown("; abandoned ", red) + " after line 1 of 5"),
                 output.constData());
        QVERIFY(!output.contains("playing line 2 of 5"));
        s.owner.waitFor([] { return false; }, 300);
        QCOMPARE(s.owner.messagesFrom(Nick).size(), 2);
        QCOMPARE(s.owner.messagesFrom(Nick)[0].text, QByteArray("plain one"));
    }

    // The server passes the lines on without their colours: the echo of the
    // first one shows it, and the play stops there.
    void strippedColoursStopThePlay() {
        Setup s;
        QVERIFY(setUp(s, "+S"));
        const std::string red = writeFile("red", redLines(5));
        QVERIFY(play(s, red, 300));
        QVERIFY(s.relay->waitForOutput("the channel strips colours: #art", 10000));
        QVERIFY(s.relay->waitForOutput(shown("abandoned ", red) + " after line 1 of 5", 1000));
        s.owner.waitFor([] { return false; }, 1000);
        const auto got = s.owner.messagesFrom(Nick);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].text, QByteArray("red 1"));
    }

    // +f 4:2: the server kicks whoever sends four lines within its window.
    // It counts whole seconds, so its window of 2 s may last nearly 3: three
    // lines in any 3 s keep within it.
    void aPaceKeepsAFloodRule_data() {
        QTest::addColumn<bool>("paced");
        QTest::newRow("--pace 3/3") << true;
        QTest::newRow("no pace: kicked") << false;
    }
    void aPaceKeepsAFloodRule() {
        QFETCH(bool, paced);
        Setup s;
        QStringList more{u"--no-throttle"_s};
        if (paced)
            more << u"--pace"_s << u"3/3"_s;
        QVERIFY(setUp(s, "+f 4:2", more));
        QVERIFY(play(s, writeFile("lines", redLines(8)), 100));
        if (!paced) {
            QVERIFY(s.relay->waitForOutput("left #art (kicked: Channel flood triggered", 10000));
            QVERIFY(s.relay->output().contains("1 play(s) abandoned"));
            return;
        }
        QVERIFY(s.owner.waitFor([&] { return s.owner.messagesFrom(Nick).size() == 8; }, 20000));
        const auto got = s.owner.messagesFrom(Nick);
        for (int i = 3; i < 8; ++i)
            QVERIFY2(got[i].at - got[i - 3].at >= 3000 - 30,
                     qPrintable(u"line %1 %2 ms after line %3"_s.arg(i + 1)
                                    .arg(got[i].at - got[i - 3].at)
                                    .arg(i - 2)));
        QVERIFY(!seen(s.owner, " KICK "));
        QVERIFY(!s.relay->output().contains("kicked"));
    }

    // Kicked in the middle of a play: the reason in the log, the play
    // abandoned, and the channel joined again.
    void aKickAbandonsThePlay() {
        Setup s;
        QVERIFY(setUp(s, {}));
        QVERIFY(play(s, writeFile("lines", redLines(20)), 200));
        QVERIFY(s.owner.waitFor([&] { return s.owner.messagesFrom(Nick).size() >= 3; }, 10000));
        s.owner.send("KICK " + Channel + " " + Nick + " :enough \x1b[2J of that");
        QVERIFY(s.relay->waitForOutput(
            "left #art (kicked: enough \\x1b[2J of that); 1 play(s) abandoned", 5000));
        const qsizetype kickedAt = s.relay->output().indexOf("left #art");
        // Joined again after 10 s, and nothing of the play after the kick.
        QVERIFY(s.owner.waitFor([&] { return s.owner.joinsOf(Nick) == 2; }, 15000));
        QVERIFY(!s.relay->output().mid(kickedAt).contains("playing line"));
    }

    // At DELAY 1 no gap is shorter than 1 ms, as the channel sees the lines
    // come through a server that holds back none of them. The test, busy for
    // a moment on a loaded machine, may see lines late, several read at once
    // within microseconds: those tell nothing of when they were sent. A line
    // is early when less than n ms passed since each line n before it that
    // was seen alone. The first lines race the poke's answer, which the test
    // waits for.
    void aDelayOfOneMillisecond() {
        Setup s;
        QVERIFY(setUp(s, {}, {u"--no-throttle"_s}));
        std::string content;
        for (int i = 1; i <= 50; ++i)
            content += "line " + std::to_string(i) + "\r\n";
        QVERIFY(play(s, writeFile("fast", content), 1));
        QVERIFY(s.owner.waitFor([&] { return s.owner.messagesFrom(Nick).size() == 50; }, 10000));
        const auto got = s.owner.messagesFrom(Nick);
        const auto at = [&](int line) { return got[line - 1].atMicros; };
        const auto seenAlone = [&](int line) {
            return at(line) - at(line - 1) >= 50 && (line == 50 || at(line + 1) - at(line) >= 50);
        };
        QStringList early;
        for (int line = 11; line <= 50; ++line) {
            int anchors = 0, soon = 0;
            for (int before = line - 1; before >= 2; --before) {
                if (!seenAlone(before))
                    continue;
                ++anchors;
                soon += at(line) - at(before) < (line - before) * 1000 ? 1 : 0;
            }
            if (anchors > 0 && soon == anchors)
                early << u"line %1, %2 µs after the one before"_s.arg(line).arg(at(line) -
                                                                                at(line - 1));
        }
        QVERIFY2(early.isEmpty(), qPrintable(early.join(u"; "_s)));
    }

    // --stop in the middle of a play: the play and the queue gone, said to
    // the one who asked and in the log; the relay plays on afterwards.
    void stopMidPlay() {
        Setup s;
        QVERIFY(setUp(s, {}, {u"--theme-colours"_s}));
        const std::string long_ = writeFile("long", redLines(20));
        QVERIFY(play(s, long_, 300));
        QVERIFY(play(s, writeFile("next", "next\r\n"), 0));
        QVERIFY(s.owner.waitFor([&] { return s.owner.messagesFrom(Nick).size() >= 2; }, 10000));

        const RelayRun stop = RunRelay({u"--stop"_s, u"--service"_s, s.service}, 10000);
        QCOMPARE(stop.exitCode, std::optional<int>(0));
        QVERIFY2(stop.out.startsWith(shown("stopped ", long_) + " after line "),
                 stop.out.constData());
        QVERIFY2(stop.out.endsWith(" of 20; 1 queued play(s) dropped\n"), stop.out.constData());
        QVERIFY(s.relay->waitForOutput("stop asked by :", 5000));
        QVERIFY2(s.relay->output().contains("(vellaro-relay): stopped "),
                 s.relay->output().constData());
        const qsizetype seen = s.owner.messagesFrom(Nick).size();
        s.owner.waitFor([] { return false; }, 1000);
        QCOMPARE(s.owner.messagesFrom(Nick).size(), seen);

        // Nothing left to stop; the relay still plays.
        const RelayRun again = RunRelay({u"--stop"_s, u"--service"_s, s.service}, 10000);
        QCOMPARE(again.exitCode, std::optional<int>(0));
        QCOMPARE(again.out, QByteArray("nothing was playing\n"));
        QVERIFY(play(s, writeFile("after", "after\r\n"), 0));
        QVERIFY(
            s.owner.waitFor([&] { return s.owner.messagesFrom(Nick).size() == seen + 1; }, 5000));
        QVERIFY(s.relay->running());

        // No relay serves a service nobody serves.
        const QString nobody = NextRelayService();
        const RelayRun none = RunRelay({u"--stop"_s, u"--service"_s, nobody}, 10000);
        QCOMPARE(none.exitCode, std::optional<int>(1));
        QVERIFY2(none.err.contains("no relay serves " + nobody.toUtf8()), none.err.constData());
    }
};

QTEST_GUILESS_MAIN(ChannelModesTest)
#include "ChannelModesTest.moc"
