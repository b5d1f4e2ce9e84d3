#include "relay/harness/ClientPlay.h"
#include "ClientPlayTest.h"
#include "relay/harness/HexchatClient.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QTest>

using namespace vellaro;
using namespace vellaro::test;
using namespace Qt::StringLiterals;

class HexchatPlayTest : public ClientPlayTest {
    Q_OBJECT

    std::unique_ptr<Client> startClient(quint16 port) override {
        auto client = startHarness<HexchatClient>(port);
        // By the name of its network, as a user with several would.
        if (client)
            client->arguments << u"--network"_s << u"vt"_s;
        return client;
    }

private slots:
    void initTestCase() {
        QVERIFY2(!NgircdPath().isEmpty(), "ngircd is not installed");
        QVERIFY2(HexchatInstalled(), "hexchat, Xvfb or xdotool is not installed");
    }

    // Each refusal is the poke's, with the reason and what to do on stderr,
    // and the relay goes on serving; it never has the bus start HexChat.
    void refusesWhatItCannotPlay() {
        Setup s;
        QVERIFY(setUp(s));
        HexchatClient& hexchat = harnessOf<HexchatClient>(s);
        const std::string path = writeFile("ok", "ok\r\n");

        const QString other = NextRelayService();
        const auto elsewhere = std::make_unique<RelayProcess>(
            hexchat.relayArguments() +
            QStringList{u"--network"_s, u"elsewhere"_s, u"--service"_s, other});
        QVERIFY(elsewhere->waitForOutput("serving DDE service", 10000));
        QVERIFY(!PokeRelay(other, "/play " + path + " 0"));
        QVERIFY(elsewhere->waitForOutput("refused: HexChat is not in #art on elsewhere", 5000));

        // HexChat has left the channel.
        QVERIFY(hexchat.command(u"part"_s));
        QVERIFY(s.listener.waitFor([&] { return SawLeave(s.listener, Nick); }, 5000));
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(s.relay->waitForOutput("refused: HexChat is not in #art on vt", 5000));
        QVERIFY(s.relay->output().contains("/join #art"));

        // HexChat has ended. The bus could start one, on the X server that
        // is still there: the relay must not ask it to.
        hexchat.quit();
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QDBusMessage update = QDBusMessage::createMethodCall(
            u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s,
            u"UpdateActivationEnvironment"_s);
        update << QVariant::fromValue(QMap<QString, QString>{{u"DISPLAY"_s, hexchat.display()}});
        QCOMPARE(QDBusConnection::sessionBus().call(update).type(), QDBusMessage::ReplyMessage);
        QVERIFY(!hexchat.windowAppears(0));
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(s.relay->waitForOutput("refused: HexChat is not running", 5000));
        // A HexChat that the bus started would show a window (run by root,
        // its warning) and, for another user, take its bus name.
        QVERIFY(!hexchat.windowAppears(4000));
        QVERIFY(!HexchatOnTheBus());
        QVERIFY(s.relay->running());
    }
};

QTEST_GUILESS_MAIN(HexchatPlayTest)
#include "HexchatPlayTest.moc"
