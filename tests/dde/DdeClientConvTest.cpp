/*
 * Runs DdeClientConv over the session bus against dde_test_server processes. Each test starts a
 * server under a service name of its own, waits until it is ready, links and opens a conversation,
 * and pokes; the server prints a line for each poke, which nextPoke reads back. Where the class
 * cannot send what a test needs, raw D-Bus calls take its place. Clients on the default session
 * connection share it and so count as one client to the server; tests that need more clients open
 * connections with other names.
 */
#include "dde/DdeClientConv.h"

#include <memory>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QTest>

#include "DdeServerProcess.h"
#include "dde/DdeContract.h"

using namespace vellaro;
using namespace vellaro::test;
using namespace Qt::StringLiterals;

namespace {

// Links conv to service and topic and opens the link.
bool linked(DdeClientConv& conv, const std::string& service, const std::string& topic = "command") {
    conv.setLink(service, topic);
    return conv.openLink();
}

} // namespace

// A failed QVERIFY or QCOMPARE returns from its slot at once; the DdeServerProcess on the stack
// then ends its server, so a failure leaves none running for the next test.
class DdeClientConvTest : public QObject {
    Q_OBJECT

private slots:
    void pokeAcknowledgedWithTheTextAndAZero() {
        DdeServerProcess server(u"vtAck"_s, u"command"_s, u"ack"_s);
        QVERIFY2(server.ready(), qPrintable(server.firstLine()));
        DdeClientConv conv;
        conv.setLink("vtAck", "command");
        QVERIFY(!conv.isOpen());
        QVERIFY(conv.openLink());
        QVERIFY(conv.pokeData(" ", "/play /tmp/~vellro.tmp 1000"));
        // The text has 27 characters; length 28 takes in the literal's closing zero, which the
        // client must send too.
        QCOMPARE(server.nextPoke(), PokeLine(" ", QByteArray("/play /tmp/~vellro.tmp 1000", 28)));

        // Windows-1252 text goes out byte for byte; names are converted.
        QVERIFY(conv.pokeData(" ", "caf\xe9"));
        // Four characters and the zero make 5 bytes. Sent as UTF-8, the last letter would be two
        // bytes, C3 A9, and the line would differ.
        QCOMPARE(server.nextPoke(), PokeLine(" ", QByteArray("caf\xe9\0", 5)));

        conv.closeLink();
        QVERIFY(!conv.isOpen());
        // This poke must fail without reaching the server: the next line the server reports,
        // checked below, is that of the empty text.
        QVERIFY(!conv.pokeData(" ", "after close"));
        QVERIFY(conv.openLink());
        QVERIFY(conv.pokeData(" ", ""));
        // Empty text still carries its closing zero, so one byte arrives, not none.
        QCOMPARE(server.nextPoke(), PokeLine(" ", QByteArray(1, '\0')));
    }

    void namesCompareWithoutCase() {
        DdeServerProcess server(u"vtCase"_s, u"command"_s, u"ack"_s);
        QVERIFY(server.ready());
        DdeClientConv conv;
        // The server was started as "vtCase" and "command"; both names are given here in capitals.
        QVERIFY(linked(conv, "VTCASE", "COMMAND"));
        QVERIFY(conv.pokeData(" ", "x"));
    }

    void pokeRefused() {
        DdeServerProcess server(u"vtRefuse"_s, u"command"_s, u"refuse"_s);
        QVERIFY(server.ready());
        DdeClientConv conv;
        QVERIFY(linked(conv, "vtRefuse"));
        QVERIFY(!conv.pokeData(" ", "/play x"));
        // The reported line shows that the poke arrived and was refused by the server, not lost on
        // the way. The refusal leaves the conversation open.
        QVERIFY(server.nextPoke().startsWith(u"poke command"_s));
        QVERIFY(conv.isOpen());
    }

    // One row for each way to get no conversation; noConversation runs once per row. DdeBusName
    // has no bus name for the empty service or for one with a space or tab, while the last row
    // names a running server and fails on the topic alone.
    void noConversation_data() {
        QTest::addColumn<QByteArray>("service");
        QTest::addColumn<QByteArray>("topic");
        QTest::newRow("no program serves it") << QByteArray("vtNobody") << QByteArray("command");
        QTest::newRow("empty service name") << QByteArray() << QByteArray("command");
        // "vt Served" must not reach the server of "vtServed".
        QTest::newRow("name with a space") << QByteArray("vt Served") << QByteArray("command");
        QTest::newRow("name with a tab") << QByteArray("vt\tServed") << QByteArray("command");
        QTest::newRow("topic not offered") << QByteArray("vtServed") << QByteArray("other");
    }

    void noConversation() {
        QFETCH(QByteArray, service);
        QFETCH(QByteArray, topic);
        // The server runs in every row, so a service name shortened or cleaned up to "vtServed" by
        // mistake would find it and fail the test.
        DdeServerProcess server(u"vtServed"_s, u"command"_s, u"ack"_s);
        QVERIFY(server.ready());
        DdeClientConv conv;
        conv.setLink(service.toStdString(), topic.toStdString());
        // The clock covers the failed open and the failed poke together.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!conv.openLink());
        QVERIFY(!conv.isOpen());
        QVERIFY(!conv.pokeData(" ", "x"));
        // A refusal is an answer: no waiting for the time-out.
        QVERIFY2(clock.elapsed() < dde::DefaultTimeoutMs / 2,
                 qPrintable(QString::number(clock.elapsed())));
    }

    void setLinkClosesAnOpenLink() {
        DdeServerProcess server(u"vtRelink"_s, u"command"_s, u"ack"_s);
        QVERIFY(server.ready());
        DdeClientConv conv;
        QVERIFY(linked(conv, "vtRelink"));
        // The new partner does not exist, which shows that setLink just stores the names and does
        // not connect.
        conv.setLink("vtElsewhere", "topic");
        QVERIFY(!conv.isOpen());
        QCOMPARE(conv.ddeService(), std::string("vtElsewhere"));
        QCOMPARE(conv.ddeTopic(), std::string("topic"));
        QVERIFY(!conv.pokeData(" ", "x"));
    }

    // A hung server: the poke fails after the 10 s time-out, and no later.
    void pokeTimesOut() {
        DdeServerProcess server(u"vtHung"_s, u"command"_s, u"ack"_s);
        QVERIFY(server.ready());
        DdeClientConv conv;
        QCOMPARE(conv.timeout(), 10000);
        QVERIFY(linked(conv, "vtHung"));
        // The stopped process keeps its bus name, so calls still have a destination but get no
        // answer. pause waits for the kernel to show the stop, so that the server cannot answer
        // the poke just before it.
        server.pause();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!conv.pokeData(" ", "/play x"));
        const qint64 waited = clock.elapsed();
        // The lower bound shows that the poke waited for an answer instead of failing early; the
        // upper one allows a second for scheduling.
        QVERIFY2(waited >= 10000 && waited < 11000,
                 qPrintable(QStringLiteral("%1 ms, the server's state %2")
                                .arg(waited)
                                .arg(QLatin1Char(server.state()))));

        // Connecting to a hung server fails the same way, sooner: a Play
        // waits 13 seconds at most in all.
        DdeClientConv other;
        QCOMPARE(other.connectTimeout(), 3000);
        other.setLink("vtHung", "command");
        clock.restart();
        QVERIFY(!other.openLink());
        QVERIFY2(clock.elapsed() >= 3000 && clock.elapsed() < 4000,
                 qPrintable(QString::number(clock.elapsed())));

        // Once it answers again, the conversation goes on.
        server.resume();
        // Uses the conversation opened before the pause: a time-out fails the poke but does not
        // close the link. A late answer to the earlier poke is not mistaken for this one's, as a
        // D-Bus reply names the call it belongs to.
        QVERIFY(conv.pokeData(" ", "again"));
    }

    // The server keeps conversations to the client that made them.
    void serverRefusesUnknownConversations() {
        DdeServerProcess server(u"vtGuard"_s, u"command"_s, u"ack"_s);
        QVERIFY(server.ready());
        DdeClientConv conv;
        QVERIFY(linked(conv, "vtGuard"));

        // Sends a Poke with any conversation number and topic, bypassing DdeClientConv, which uses
        // its own. The uint values are wrapped explicitly so that they travel as unsigned D-Bus
        // integers, and the data is "x" with its closing zero.
        const auto poke = [](uint conversation, const QString& topic) {
            QDBusMessage call =
                QDBusMessage::createMethodCall(u"org.vellaro.dde.vtguard"_s, u"/org/vellaro/dde"_s,
                                               u"org.vellaro.Dde"_s, u"Poke"_s);
            call.setArguments({QVariant::fromValue(conversation), topic, u" "_s,
                               QVariant::fromValue(uint(1)), QByteArray("x", 2)});
            return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
        };
        // This process's connection is the client's, so number 1 is its own.
        QCOMPARE(poke(1, u"command"_s).type(), QDBusMessage::ReplyMessage);
        // The number is valid here and the topic is not; the server answers as it does for number
        // 99, which was never given out.
        const QDBusMessage wrongTopic = poke(1, u"other"_s);
        QCOMPARE(wrongTopic.errorName(), QLatin1String(dde::NoConversationError));
        QCOMPARE(poke(99, u"command"_s).errorName(), QLatin1String(dde::NoConversationError));
    }

    // One client cannot make the server hold more than 64 conversations;
    // others are not hindered, and a closed one makes room.
    void conversationsPerClientAreBounded() {
        DdeServerProcess server(u"vtBound"_s, u"command"_s, u"ack"_s);
        QVERIFY(server.ready());
        // Makes one call with one argument on the given connection, which decides the client that
        // the server counts it for.
        const auto call = [](const QDBusConnection& bus, const char* method, const QVariant& arg) {
            QDBusMessage message =
                QDBusMessage::createMethodCall(u"org.vellaro.dde.vtbound"_s, u"/org/vellaro/dde"_s,
                                               u"org.vellaro.Dde"_s, QLatin1String(method));
            message.setArguments({arg});
            return bus.call(message, QDBus::Block, 5000);
        };
        const QDBusConnection bus = QDBusConnection::sessionBus();
        QList<uint> open;
        for (int i = 0; i < 64; ++i) {
            const QDBusMessage reply = call(bus, "Connect", u"command"_s);
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
            // Connect answers with the conversation's number, kept because Disconnect needs it.
            open.append(reply.arguments().constFirst().toUInt());
        }
        const QDBusMessage refused = call(bus, "Connect", u"command"_s);
        QCOMPARE(refused.errorName(), u"org.freedesktop.DBus.Error.LimitsExceeded"_s);

        // A connection of its own has a unique bus name of its own, so the server sees a second
        // client even though the process is the same.
        QDBusConnection other =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"other"_s);
        QCOMPARE(call(other, "Connect", u"command"_s).type(), QDBusMessage::ReplyMessage);
        QDBusConnection::disconnectFromBus(u"other"_s);

        // After this 63 are open, so the Connect that follows is the 64th again and must succeed.
        QCOMPARE(call(bus, "Disconnect", QVariant::fromValue(open.takeLast())).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(call(bus, "Connect", u"command"_s).type(), QDBusMessage::ReplyMessage);
    }

    // However many clients ask, the server holds at most 1024 conversations
    // in all, and answers as quickly: a client that holds one is answered at
    // once while 2000 others hold the rest, and clients that leave make room.
    void conversationsInAllAreBounded() {
        DdeServerProcess server(u"vtMany"_s, u"command"_s, u"ack"_s);
        QVERIFY(server.ready());
        // Opened before the crowd arrives, so this conversation takes one of the 1024 places and
        // leaves 1023.
        DdeClientConv conv;
        QVERIFY(linked(conv, "vtMany"));
        QDBusMessage connect = QDBusMessage::createMethodCall(
            u"org.vellaro.dde.vtmany"_s, u"/org/vellaro/dde"_s, u"org.vellaro.Dde"_s, u"Connect"_s);
        connect.setArguments({u"command"_s});

        QStringList clients;
        QList<QDBusPendingCall> calls;
        // 2000 clients with two calls each ask for 4000 conversations. Two per client stays far
        // below the limit of 64, so a refusal can come from the overall limit alone. The calls are
        // asynchronous, so that they wait at the server together.
        for (int i = 0; i < 2000; ++i) {
            clients.append(u"client%1"_s.arg(i));
            const QDBusConnection bus =
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, clients.last());
            QVERIFY(bus.isConnected());
            for (int k = 0; k < 2; ++k)
                calls.append(bus.asyncCall(connect, 60000));
        }
        int accepted = 0;
        // Which calls win is left open; what counts is that 1023 succeed and the other 2977 fail
        // with this very error.
        for (QDBusPendingCall& call : calls) {
            call.waitForFinished();
            if (call.isError())
                QCOMPARE(call.error().name(), u"org.freedesktop.DBus.Error.LimitsExceeded"_s);
            else
                ++accepted;
        }
        QCOMPARE(accepted, 1023); // and the test's own

        QElapsedTimer answered;
        answered.start();
        // The connections of all the clients are still open here, so the answer is timed with the
        // server full.
        QVERIFY(conv.pokeData(" ", "/play x 0"));
        QVERIFY2(answered.elapsed() < 1000, qPrintable(QString::number(answered.elapsed())));
        QVERIFY(server.nextPoke().startsWith(u"poke"_s));

        for (const QString& client : clients)
            QDBusConnection::disconnectFromBus(client);
        const QDBusConnection bus = QDBusConnection::sessionBus();
        // The server learns of the departures from the bus some time later, so Connect is repeated
        // until a place is free, for up to 30 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(bus.call(connect, QDBus::Block, 5000).type(),
                                  QDBusMessage::ReplyMessage, 30000);
    }

    void secondServerForAServiceFails() {
        // The first server must be ready before the second starts, or either could get the name.
        // Both spellings lead to the bus name "org.vellaro.dde.vttwice", which has one owner at a
        // time.
        DdeServerProcess first(u"vtTwice"_s, u"command"_s, u"ack"_s);
        QVERIFY(first.ready());
        DdeServerProcess second(u"VTtwice"_s, u"command"_s, u"ack"_s);
        QVERIFY(second.firstLine().startsWith(u"failed"_s));
    }
};

// D-Bus needs an event loop but no window, so the tests run without a display.
QTEST_GUILESS_MAIN(DdeClientConvTest)
#include "DdeClientConvTest.moc"
