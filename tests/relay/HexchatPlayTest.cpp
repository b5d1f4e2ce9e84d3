#include "ClientPlay.h"
#include "HexchatClient.h"
#include "HexchatRemote.h"
#include "IrcMessage.h"
#include "IrcServer.h"
#include "IrcTestClient.h"
#include "RelayProcess.h"

#include "support/TempDir.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QTest>

using namespace vellaro;
using namespace vellaro::test;

namespace {

const QByteArray Channel = "#art";
const QByteArray Nick = "painter";

// HexChat splits less than the longest address leaves for a nick this short.
const std::size_t Budget = PrivmsgTextBudgetFor(LongestIrcSourceBytes, Channel.toStdString());

bool hexchatOnTheBus() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(hexchat::Service);
}

} // namespace

class HexchatPlayTest : public QObject {
    Q_OBJECT

    TempDir files_;

    // A server with a listener in the channel, HexChat joined to it on the
    // test's session bus, and a relay that plays through that HexChat.
    struct Setup {
        IrcServer server;
        IrcTestClient listener;
        std::unique_ptr<HexchatClient> hexchat;
        QString service = NextRelayService();
        std::unique_ptr<RelayProcess> relay;
    };
    bool setUp(Setup& s, QStringList more = {}) {
        if (!s.server.start()) {
            qWarning("%s", qPrintable(s.server.error()));
            return false;
        }
        if (!s.listener.join(s.server.port(), "watcher", Channel))
            return false;
        s.hexchat = std::make_unique<HexchatClient>(s.server.port(), Nick, Channel);
        if (!s.hexchat->start()) {
            qWarning("%s", qPrintable(s.hexchat->error()));
            return false;
        }
        if (!s.listener.waitFor([&] { return s.listener.joinsOf(Nick) == 1; }, 20000))
            return false;
        s.relay = std::make_unique<RelayProcess>(relayArguments(s.service, more));
        return s.relay->waitForOutput("serving DDE service", 10000);
    }

    static QStringList relayArguments(const QString& service, const QStringList& more) {
        return QStringList{"--via", "hexchat", "--channel", Channel, "--service", service} + more;
    }

    // ngircd holds back what a client sends for a while after it joined,
    // which would bunch the first lines of a play.
    static void settle(Setup& s) {
        s.listener.waitFor([] { return false; }, 4000);
    }

    std::string writeFile(const char* name, const std::string& bytes) {
        WriteFileBytes(files_.file(name), bytes);
        return files_.file(name);
    }

private slots:
    void initTestCase() {
        QVERIFY2(!NgircdPath().isEmpty(), "ngircd is not installed");
        QVERIFY2(HexchatInstalled(), "hexchat, Xvfb or xdotool is not installed");
    }

    void playsThePictureAsTheEditorShowsIt() {
        Setup s;
        QVERIFY(setUp(s));
        const TestPicture picture = MakeTestPicture();
        QVERIFY(PokeRelay(s.service, "/play " + writeFile("~vellro.tmp", picture.file) + " 250"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= 7; }, 20000));
        s.listener.waitFor([] { return false; }, 500); // nothing more comes
        QVERIFY(s.relay->waitForOutput("finished", 1000));
        const auto got = s.listener.messagesFrom(Nick);
        QCOMPARE(CheckPlayedPicture(picture, got, Budget), std::string());
        QCOMPARE(Texts(got), ExpectedTexts(picture.file, Budget));
    }

    // Rows that start as commands arrive as text, byte for byte, and HexChat
    // stays in the channel.
    void aRowOfCommandsArrivesAsText() {
        Setup s;
        QVERIFY(setUp(s, {"--theme-colours", "--network", "vt"}));
        const std::string path = writeFile(
            "commands", "/quit\r\n/part #art\r\n/nick intruder\r\n  two spaces\r\nafter\r\n");
        QVERIFY(PokeRelay(s.service, "/play " + path + " 100"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= 5; }, 15000));
        QCOMPARE(
            Texts(s.listener.messagesFrom(Nick)),
            (QList<QByteArray>{"/quit", "/part #art", "/nick intruder", "  two spaces", "after"}));
        QVERIFY(PokeRelay(s.service, "/play " + writeFile("again", "still here\r\n") + " 0"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() == 6; }, 10000));
        QVERIFY(!SawLeave(s.listener, Nick));
        QCOMPARE(s.listener.joinsOf(Nick), 1);
        QVERIFY(s.hexchat->running());
    }

    // DELAY is the least gap; the relay adds no pacing of its own.
    void pacedByDelayAlone() {
        Setup s;
        QVERIFY(setUp(s));
        settle(s);
        QVERIFY(PokeRelay(s.service, "/play " + writeFile("slow", "a\r\n\r\nb\r\nc\r\n") + " 400"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= 3; }, 30000));
        std::string quick;
        for (int i = 1; i <= 12; ++i)
            quick += "line " + std::to_string(i) + "\r\n";
        QVERIFY(PokeRelay(s.service, "/play " + writeFile("quick", quick) + " 0"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= 15; }, 30000));
        const auto got = s.listener.messagesFrom(Nick);
        const qint64 slack = 30;
        QVERIFY(got[1].at - got[0].at >= 800 - slack); // the empty line's pause
        QVERIFY(got[2].at - got[1].at >= 400 - slack);
        // Paced by the relay's own flood limits these would take 7 s at least.
        QVERIFY2(got[14].at - got[3].at < 6000,
                 qPrintable(QString::number(got[14].at - got[3].at)));
    }

    // Each refusal is the poke's, with the reason and what to do on stderr,
    // and the relay goes on serving; it never has the bus start HexChat.
    void refusesWhatItCannotPlay() {
        Setup s;
        QVERIFY(setUp(s));
        const std::string path = writeFile("ok", "ok\r\n");

        const QString other = NextRelayService();
        RelayProcess elsewhere(relayArguments(other, {"--network", "elsewhere"}));
        QVERIFY(elsewhere.waitForOutput("serving DDE service", 10000));
        QVERIFY(!PokeRelay(other, "/play " + path + " 0"));
        QVERIFY(elsewhere.waitForOutput("refused: HexChat is not in #art on elsewhere", 5000));

        // HexChat has left the channel.
        QVERIFY(s.hexchat->command("part"));
        QVERIFY(s.listener.waitFor([&] { return SawLeave(s.listener, Nick); }, 5000));
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(s.relay->waitForOutput("refused: HexChat is not in #art", 5000));
        QVERIFY(s.relay->output().contains("/join #art"));

        // HexChat has ended. The bus could start one, on the X server that
        // is still there: the relay must not ask it to.
        s.hexchat->quit();
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QDBusMessage update =
            QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", "UpdateActivationEnvironment");
        update << QVariant::fromValue(QMap<QString, QString>{{"DISPLAY", s.hexchat->display()}});
        QCOMPARE(QDBusConnection::sessionBus().call(update).type(), QDBusMessage::ReplyMessage);
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(s.relay->waitForOutput("refused: HexChat is not running", 5000));
        s.listener.waitFor([] { return false; }, 3000);
        QVERIFY(!hexchatOnTheBus());
        QVERIFY(s.relay->running());
    }
};

QTEST_GUILESS_MAIN(HexchatPlayTest)
#include "HexchatPlayTest.moc"
