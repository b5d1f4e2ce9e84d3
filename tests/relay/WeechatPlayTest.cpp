#include "ClientPlay.h"
#include "IrcMessage.h"
#include "IrcServer.h"
#include "IrcTestClient.h"
#include "RelayProcess.h"
#include "WeechatClient.h"
#include "WeechatFifo.h"

#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vellaro;
using namespace vellaro::test;

namespace {

const QByteArray Channel = "#art";
const QByteArray Nick = "painter";

// What WeeChat may take of a text: the longest address less its guard.
const std::size_t Budget =
    PrivmsgTextBudgetFor(LongestIrcSourceBytes, Channel.toStdString()) - WeechatGuardBytes;

} // namespace

class WeechatPlayTest : public QObject {
    Q_OBJECT

    TempDir files_;

    // A server with a listener in the channel, WeeChat joined to it, and a
    // relay that plays through that WeeChat.
    struct Setup {
        IrcServer server;
        IrcTestClient listener;
        std::unique_ptr<WeechatClient> weechat;
        QString service = NextRelayService();
        std::unique_ptr<RelayProcess> relay;
    };
    bool setUp(Setup& s, QStringList more = {}, WeechatClient::Options options = {}) {
        if (!s.server.start()) {
            qWarning("%s", qPrintable(s.server.error()));
            return false;
        }
        if (!s.listener.join(s.server.port(), "watcher", Channel))
            return false;
        s.weechat = std::make_unique<WeechatClient>(s.server.port(), Nick, Channel, options);
        if (!s.weechat->start()) {
            qWarning("%s", qPrintable(s.weechat->error()));
            return false;
        }
        if (!s.listener.waitFor([&] { return s.listener.joinsOf(Nick) == 1; }, 15000))
            return false;
        s.relay = std::make_unique<RelayProcess>(relayArguments(s, more), QByteArray(),
                                                 s.weechat->environment());
        return s.relay->waitForOutput("serving DDE service", 10000);
    }

    static QStringList relayArguments(const Setup& s, const QStringList& more) {
        return QStringList{"--via",     "weechat", "--buffer", s.weechat->buffer(),
                           "--service", s.service} +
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
        QVERIFY2(!WeechatPath().isEmpty(), "weechat-headless is not installed");
    }

    void playsThePictureAsTheEditorShowsIt() {
        Setup s;
        QVERIFY(setUp(s));
        QVERIFY(s.relay->output().contains(s.weechat->fifo().toUtf8()));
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

    // Rows that start as commands arrive as text, byte for byte but for the
    // reset that keeps WeeChat from reading them as commands, and WeeChat
    // stays in the channel.
    void aRowOfCommandsArrivesAsText() {
        Setup s;
        QVERIFY(setUp(s, {"--theme-colours"}));
        const std::string path = writeFile(
            "commands",
            "/quit\r\n/part #art\r\n/nick intruder\r\n.quit\r\n  two spaces\r\nafter\r\n");
        QVERIFY(PokeRelay(s.service, "/play " + path + " 100"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= 6; }, 15000));
        QCOMPARE(Texts(s.listener.messagesFrom(Nick)),
                 (QList<QByteArray>{"\x0f/quit", "\x0f/part #art", "\x0f/nick intruder",
                                    "\x0f.quit", "  two spaces", "after"}));
        QVERIFY(PokeRelay(s.service, "/play " + writeFile("again", "still here\r\n") + " 0"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() == 7; }, 10000));
        QCOMPARE(s.listener.messagesFrom(Nick).back().text, QByteArray("still here"));
        QVERIFY(!SawLeave(s.listener, Nick));
        QCOMPARE(s.listener.joinsOf(Nick), 1);
        QVERIFY(s.weechat->running());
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

    // Each refusal is the poke's, with the reason on stderr, and the relay
    // goes on serving.
    void refusesWhatItCannotPlay() {
        Setup s;
        QVERIFY(setUp(s));
        const std::string path = writeFile("ok", "ok\r\n");

        // A buffer WeeChat does not have.
        const QString other = NextRelayService();
        RelayProcess elsewhere(
            {"--via", "weechat", "--buffer", "irc.vt.#other", "--service", other}, {},
            s.weechat->environment());
        QVERIFY(elsewhere.waitForOutput("serving DDE service", 10000));
        QVERIFY(!PokeRelay(other, "/play " + path + " 0"));
        QVERIFY(elsewhere.waitForOutput("refused: WeeChat has no buffer irc.vt.#other", 5000));
        QVERIFY(elsewhere.output().contains("/join #other"));

        // WeeChat has left the channel.
        QVERIFY(s.weechat->command("/part"));
        QVERIFY(s.listener.waitFor([&] { return SawLeave(s.listener, Nick); }, 5000));
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(
            s.relay->waitForOutput("refused: WeeChat is not in the channel of irc.vt.#art", 5000));
        QVERIFY(s.weechat->command("/join"));
        QVERIFY(s.listener.waitFor([&] { return s.listener.joinsOf(Nick) == 2; }, 5000));
        QVERIFY(PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() == 1; }, 5000));

        // WeeChat has ended, its FIFO with it.
        s.weechat->stop();
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(s.relay->waitForOutput("refused: no WeeChat FIFO in", 5000));
        QVERIFY(s.relay->output().contains("/fifo enable"));
        QVERIFY(s.relay->running());
    }

    // Without --fifo, the relay takes the one FIFO that a WeeChat reads.
    void refusesToStartWithoutOneFifo() {
        Setup s;
        QVERIFY(setUp(s));
        const QProcessEnvironment environment = s.weechat->environment();
        const QString fifo = s.weechat->fifo();

        // None: another user's home.
        QProcessEnvironment nobody = environment;
        nobody.insert("HOME", QString::fromStdString(files_.path()));
        nobody.insert("XDG_RUNTIME_DIR", QString::fromStdString(files_.path()));
        RelayProcess none({"--via", "weechat", "--buffer", s.weechat->buffer()}, {}, nobody);
        QVERIFY(none.waitForOutput(
            "no WeeChat FIFO in " + QByteArray(files_.path().c_str()) + "/weechat", 5000));
        QVERIFY(none.waitForFinished(5000) == 1);

        // Several: another process reads a FIFO named as WeeChat names it.
        const QString second = QFileInfo(fifo).dir().filePath("weechat_fifo_1");
        QCOMPARE(::mkfifo(second.toLocal8Bit().constData(), 0600), 0);
        const int reader = ::open(second.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        RelayProcess several({"--via", "weechat", "--buffer", s.weechat->buffer()}, {},
                             environment);
        QVERIFY(several.waitForOutput("several WeeChat FIFOs: ", 5000));
        QVERIFY(several.output().contains(fifo.toUtf8()));
        QVERIFY(several.output().contains("--fifo"));
        QVERIFY(several.waitForFinished(5000) == 1);
        ::close(reader);
        ::unlink(second.toLocal8Bit().constData());

        // A FIFO left by a WeeChat that was killed: nothing reads it.
        s.weechat->kill();
        RelayProcess stale({"--via", "weechat", "--buffer", s.weechat->buffer()}, {}, environment);
        QVERIFY(
            stale.waitForOutput("WeeChat is not running: nothing reads " + fifo.toUtf8(), 5000));
        QVERIFY(stale.waitForFinished(5000) == 1);
    }
};

QTEST_GUILESS_MAIN(WeechatPlayTest)
#include "WeechatPlayTest.moc"
