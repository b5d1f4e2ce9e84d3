/*
 * Plays files through a running relay and a chat client, and judges the result by what a second
 * member of the channel receives. setUp brings up the server, the listener, the client and the
 * relay in that order, since the later ones need the earlier. A test then writes a file, pokes the
 * relay with "/play", the path and a delay, and waits on the listener. A derived test supplies the
 * client and may override the expected texts and the byte budget.
 */
#include "ClientPlayTest.h"

#include <QTest>

#include "relay/IrcMessage.h"
#include "relay/harness/ClientPlay.h"

namespace vellaro::test {

using namespace Qt::StringLiterals;

const QByteArray ClientPlayTest::Channel = "#art";
const QByteArray ClientPlayTest::Nick = "painter";
// Has to stay in step with commandTexts(), row for row: the received list is compared whole and in
// order.
const char* const ClientPlayTest::CommandRows =
    "/quit\r\n/part #art\r\n/nick intruder\r\n.quit\r\n$N %x\r\n\x01VERSION\x01\r\n  two "
    "spaces\r\nafter\r\n";

std::size_t ClientPlayTest::budget() const {
    return PrivmsgTextBudgetFor(LongestIrcSourceBytes, Channel.toStdString());
}

// The \x0f keeps \x01 from being the first byte, which is what marks a message as CTCP.
QList<QByteArray> ClientPlayTest::commandTexts() const {
    // A CTCP request that every member's client would answer, kept a text.
    return {"/quit", "/part #art",          "/nick intruder", ".quit",
            "$N %x", "\x0f\x01VERSION\x01", "  two spaces",   "after"};
}

bool ClientPlayTest::setUp(Setup& s, const QStringList& more) {
    if (!s.server.start()) {
        qWarning("%s", qPrintable(s.server.error()));
        return false;
    }
    // The listener joins before the client starts, because the wait below counts the client's join
    // as the listener sees it.
    if (!s.listener.join(s.server.port(), "watcher", Channel))
        return false;
    s.client = startClient(s.server.port());
    if (!s.client || !s.listener.waitFor([&] { return s.listener.joinsOf(Nick) == 1; }, 20000))
        return false;
    s.relay = anotherRelay(s, s.service, more);
    return s.relay->waitForOutput("serving DDE service", 10000);
}

// Needs s.client to be set, and returns without waiting until the relay serves. The caller must
// wait for that before poking it.
std::unique_ptr<RelayProcess> ClientPlayTest::anotherRelay(Setup& s, const QString& service,
                                                           const QStringList& more) {
    return std::make_unique<RelayProcess>(s.client->arguments +
                                              QStringList{u"--service"_s, service} + more,
                                          QByteArray(), s.client->environment);
}

void ClientPlayTest::settle(Setup& s) {
    // The condition is never true, so the wait lasts its full 4 seconds.
    s.listener.waitFor([] { return false; }, 4000);
}

std::string ClientPlayTest::writeFile(const char* name, const std::string& bytes) {
    WriteFileBytes(files_.file(name), bytes);
    return files_.file(name);
}

void ClientPlayTest::playsThePictureAsTheEditorShowsIt() {
    Setup s;
    QVERIFY(setUp(s));
    const TestPicture picture = MakeTestPicture();
    QVERIFY(PokeRelay(s.service, "/play " + writeFile("~vellro.tmp", picture.file) + " 250"));
    // The wait accepts more than seven messages, so that a surplus one fails the exact comparison
    // below instead.
    QVERIFY(s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= 7; }, 20000));
    s.listener.waitFor([] { return false; }, 500); // nothing more comes
    QVERIFY(s.relay->waitForOutput("finished", 1000));
    const auto got = s.listener.messagesFrom(Nick);
    QCOMPARE(CheckPlayedPicture(picture, got, budget()), std::string());
    QCOMPARE(Texts(got), ExpectedTexts(picture.file, budget()));
}

// Rows that start as commands arrive as text, and the client stays in the
// channel.
void ClientPlayTest::aRowOfCommandsArrivesAsText() {
    Setup s;
    QVERIFY(setUp(s, {u"--theme-colours"_s}));
    QVERIFY(PokeRelay(s.service, "/play " + writeFile("commands", CommandRows) + " 100"));
    const QList<QByteArray> expected = commandTexts();
    QVERIFY(s.listener.waitFor(
        [&] { return s.listener.messagesFrom(Nick).size() >= expected.size(); }, 20000));
    QCOMPARE(Texts(s.listener.messagesFrom(Nick)), expected);
    // Had a row been taken as a command to quit, part or change nick, this ninth message would not
    // arrive under Nick.
    QVERIFY(PokeRelay(s.service, "/play " + writeFile("again", "still here\r\n") + " 0"));
    QVERIFY(s.listener.waitFor(
        [&] { return s.listener.messagesFrom(Nick).size() == expected.size() + 1; }, 10000));
    QVERIFY(!SawLeave(s.listener, Nick));
    // A second join would betray a client that left and came back.
    QCOMPARE(s.listener.joinsOf(Nick), 1);
    QVERIFY(s.client->running());
}

// DELAY is the least gap; the relay adds no pacing of its own.
void ClientPlayTest::pacedByDelayAlone() {
    Setup s;
    QVERIFY(setUp(s));
    settle(s);
    // Four rows give three messages: the empty one sends nothing but still takes its 400 ms, so b
    // follows a by 800.
    QVERIFY(PokeRelay(s.service, "/play " + writeFile("slow", "a\r\n\r\nb\r\nc\r\n") + " 400"));
    QVERIFY(s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= 3; }, 30000));
    std::string quick;
    for (int i = 1; i <= 12; ++i)
        quick += "line " + std::to_string(i) + "\r\n";
    QVERIFY(PokeRelay(s.service, "/play " + writeFile("quick", quick) + " 0"));
    // Three slow messages and twelve quick ones make 15, so the quick play spans got[3] to
    // got[14].
    QVERIFY(s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= 15; }, 30000));
    const auto got = s.listener.messagesFrom(Nick);
    const qint64 slack = 30;
    QVERIFY(got[1].at - got[0].at >= 800 - slack); // the empty line's pause
    QVERIFY(got[2].at - got[1].at >= 400 - slack);
    // Paced by the relay's own flood limits these would take 7 s at least.
    QVERIFY2(got[14].at - got[3].at < 6000, qPrintable(QString::number(got[14].at - got[3].at)));
}

// --stop in the middle of a play: the lines the client was handed still
// arrive, as the client sends what it queued, and none after them.
void ClientPlayTest::aStopDropsWhatTheClientWasNotHanded() {
    Setup s;
    QVERIFY(setUp(s));
    settle(s);
    // Thirty rows 300 ms apart last at least 8.7 s, which leaves time to stop after the second.
    std::string lines;
    for (int i = 1; i <= 30; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    QVERIFY(PokeRelay(s.service, "/play " + writeFile("long", lines) + " 300"));
    QVERIFY(s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= 2; }, 30000));

    const RelayRun stop = RunRelay({u"--stop"_s, u"--service"_s, s.service}, 10000);
    QCOMPARE(stop.exitCode, std::optional<int>(0));
    QVERIFY2(stop.out.startsWith("stopped "), stop.out.constData());
    const QByteArray output = s.relay->output();
    const qsizetype last = output.lastIndexOf("playing line ");
    QVERIFY(last >= 0);
    // The number follows the 13 characters of "playing line ". Text that is no number gives 0,
    // which the next check rejects.
    const int handed = output.mid(last + 13).split(' ').value(0).toInt();
    QVERIFY2(handed >= 2 && handed < 30, output.constData());
    QVERIFY(stop.out.contains(" after line " + QByteArray::number(handed) + " of 30"));
    QVERIFY(
        s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= handed; }, 60000));
    // Five delays long, so a row still being played would show up in the exact count.
    s.listener.waitFor([] { return false; }, 1500); // nothing more comes
    QCOMPARE(s.listener.messagesFrom(Nick).size(), qsizetype(handed));
}

} // namespace vellaro::test
