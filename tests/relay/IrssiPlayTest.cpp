#include "ClientPlay.h"
#include "IrcMessage.h"
#include "IrcServer.h"
#include "IrcTestClient.h"
#include "IrssiClient.h"
#include "RelayProcess.h"

#include "support/TempDir.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using namespace vellaro;
using namespace vellaro::test;

namespace {

const QByteArray Channel = "#art";
const QByteArray Nick = "painter";

const std::size_t Budget = PrivmsgTextBudgetFor(LongestIrcSourceBytes, Channel.toStdString());

} // namespace

class IrssiPlayTest : public QObject {
    Q_OBJECT

    TempDir files_;

    // A server with a listener in the channel, irssi joined to it with the
    // script loaded, and a relay that plays through that irssi.
    struct Setup {
        IrcServer server;
        IrcTestClient listener;
        std::unique_ptr<IrssiClient> irssi;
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
        s.irssi = std::make_unique<IrssiClient>(s.server.port(), Nick, Channel);
        if (!s.irssi->start()) {
            qWarning("%s", qPrintable(s.irssi->error()));
            return false;
        }
        if (!s.listener.waitFor([&] { return s.listener.joinsOf(Nick) == 1; }, 15000))
            return false;
        s.relay = std::make_unique<RelayProcess>(relayArguments(s, s.service, more));
        return s.relay->waitForOutput("serving DDE service", 10000);
    }

    static QStringList relayArguments(const Setup& s, const QString& service,
                                      const QStringList& more) {
        return QStringList{"--via",    "irssi",           "--channel", Channel,
                           "--socket", s.irssi->socket(), "--service", service} +
               more;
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
        QVERIFY2(!IrssiPath().isEmpty(), "irssi is not installed");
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

    // Rows that start as commands arrive as text, byte for byte, and irssi
    // stays in the channel.
    void aRowOfCommandsArrivesAsText() {
        Setup s;
        QVERIFY(setUp(s, {"--theme-colours"}));
        const std::string path = writeFile(
            "commands",
            "/quit\r\n/part #art\r\n/nick intruder\r\n$N %x\r\n  two spaces\r\nafter\r\n");
        QVERIFY(PokeRelay(s.service, "/play " + path + " 100"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= 6; }, 15000));
        QCOMPARE(Texts(s.listener.messagesFrom(Nick)),
                 (QList<QByteArray>{"/quit", "/part #art", "/nick intruder", "$N %x",
                                    "  two spaces", "after"}));
        QVERIFY(PokeRelay(s.service, "/play " + writeFile("again", "still here\r\n") + " 0"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() == 7; }, 10000));
        QVERIFY(!SawLeave(s.listener, Nick));
        QCOMPARE(s.listener.joinsOf(Nick), 1);
        QVERIFY(s.irssi->process().running());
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
    // and the relay goes on serving.
    void refusesWhatItCannotPlay() {
        Setup s;
        QVERIFY(setUp(s));
        const std::string path = writeFile("ok", "ok\r\n");

        // The script's socket is open to the user alone.
        struct stat info {};
        QCOMPARE(::stat(s.irssi->socket().toLocal8Bit().constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        QCOMPARE(info.st_mode & 0777, 0600u);

        const QString other = NextRelayService();
        RelayProcess elsewhere(relayArguments(s, other, {"--network", "elsewhere"}));
        QVERIFY(elsewhere.waitForOutput("serving DDE service", 10000));
        QVERIFY(!PokeRelay(other, "/play " + path + " 0"));
        QVERIFY(
            elsewhere.waitForOutput("refused: irssi: not connected to a network elsewhere", 5000));

        // irssi has left the channel.
        s.irssi->command("/part " + Channel);
        QVERIFY(s.listener.waitFor([&] { return SawLeave(s.listener, Nick); }, 5000));
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(s.relay->waitForOutput("refused: irssi: not in #art", 5000));
        s.irssi->command("/join " + Channel);
        QVERIFY(s.listener.waitFor([&] { return s.listener.joinsOf(Nick) == 2; }, 5000));
        QVERIFY(PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() == 1; }, 5000));

        // The script unloaded: its socket goes with it.
        s.irssi->command("/script unload vellaro");
        QVERIFY(s.listener.waitFor([&] { return !QFile::exists(s.irssi->socket()); }, 5000));
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(s.relay->waitForOutput("the script is not loaded in irssi", 5000));
        QVERIFY(s.relay->output().contains("/script load vellaro.pl"));

        // irssi killed: the socket of a loaded script stays, nothing listens.
        s.irssi->command("/script load " VELLARO_IRSSI_SCRIPT);
        QVERIFY(s.listener.waitFor([&] { return QFile::exists(s.irssi->socket()); }, 5000));
        QVERIFY(PokeRelay(s.service, "/play " + path + " 0"));
        s.irssi->process().signal(SIGKILL);
        s.irssi->process().stop();
        QVERIFY(QFile::exists(s.irssi->socket()));
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(s.relay->waitForOutput("refused: irssi is not running: nothing listens on", 5000));
        QVERIFY(s.relay->running());
    }
};

QTEST_GUILESS_MAIN(IrssiPlayTest)
#include "IrssiPlayTest.moc"
