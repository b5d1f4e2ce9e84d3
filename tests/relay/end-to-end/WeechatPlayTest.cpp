#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "ClientPlayTest.h"
#include "relay/IrcMessage.h"
#include "relay/WeechatFifo.h"
#include "relay/harness/ClientPlay.h"
#include "relay/harness/WeechatClient.h"

using namespace vellaro;
using namespace vellaro::test;
using namespace Qt::StringLiterals;

class WeechatPlayTest : public ClientPlayTest {
    Q_OBJECT

    std::unique_ptr<Client> startClient(quint16 port) override {
        auto client = startHarness<WeechatClient>(port);
        if (client)
            client->environment = client->harness.environment();
        return client;
    }

    // What WeeChat may take of a text: the longest address less its guard.
    std::size_t budget() const override {
        return PrivmsgTextBudgetFor(LongestIrcSourceBytes, Channel.toStdString()) -
               WeechatGuardBytes;
    }

    // A reset before every text that does not start with a colour code.
    QList<QByteArray> commandTexts() const override {
        QList<QByteArray> texts = ClientPlayTest::commandTexts();
        for (QByteArray& text : texts)
            text.prepend('\x0f');
        return texts;
    }

private slots:
    void initTestCase() {
        QVERIFY2(!NgircdPath().isEmpty(), "ngircd is not installed");
        QVERIFY2(!WeechatPath().isEmpty(), "weechat-headless is not installed");
    }

    // Each refusal is the poke's, with the reason and what to do on stderr,
    // and the relay goes on serving.
    void refusesWhatItCannotPlay() {
        Setup s;
        QVERIFY(setUp(s));
        WeechatClient& weechat = harnessOf<WeechatClient>(s);
        QVERIFY(s.relay->output().contains(weechat.fifo().toUtf8()));
        const std::string path = writeFile("ok", "ok\r\n");

        // A buffer WeeChat does not have.
        const QString other = NextRelayService();
        const auto elsewhere =
            std::make_unique<RelayProcess>(QStringList{u"--via"_s, u"weechat"_s, u"--buffer"_s,
                                                       u"irc.vt.#other"_s, u"--service"_s, other},
                                           QByteArray(), weechat.environment());
        QVERIFY(elsewhere->waitForOutput("serving DDE service", 10000));
        QVERIFY(!PokeRelay(other, "/play " + path + " 0"));
        QVERIFY(elsewhere->waitForOutput("refused: WeeChat has no buffer irc.vt.#other", 5000));
        QVERIFY(elsewhere->output().contains("/join #other"));

        // WeeChat has left the channel.
        QVERIFY(weechat.command("/part"));
        QVERIFY(s.listener.waitFor([&] { return SawLeave(s.listener, Nick); }, 5000));
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(
            s.relay->waitForOutput("refused: WeeChat is not in the channel of irc.vt.#art", 5000));
        QVERIFY(weechat.command("/join"));
        QVERIFY(s.listener.waitFor([&] { return s.listener.joinsOf(Nick) == 2; }, 5000));
        QVERIFY(PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() == 1; }, 5000));

        // WeeChat has ended, its FIFO with it.
        weechat.stop();
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(s.relay->waitForOutput("refused: no WeeChat FIFO in", 5000));
        QVERIFY(s.relay->output().contains("/fifo enable"));
        QVERIFY(s.relay->running());
    }

    // WeeChat takes any character of weechat.look.command_chars for "/",
    // letters beyond ASCII too: rows that start with them stay texts.
    void commandCharactersBeyondAscii() {
        Setup s;
        QVERIFY(setUp(s, {u"--theme-colours"_s}));
        WeechatClient& weechat = harnessOf<WeechatClient>(s);
        QVERIFY(weechat.command("/set weechat.look.command_chars \"\xc2\xa7\xc3\xa9\""));
        settle(s);
        QVERIFY(PokeRelay(
            s.service, "/play " + writeFile("letters", "\xa7join #a\r\n\xe9join #b\r\n") + " 0"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= 2; }, 10000));
        QCOMPARE(Texts(s.listener.messagesFrom(Nick)),
                 (QList<QByteArray>{"\x0f\xc2\xa7join #a", "\x0f\xc3\xa9join #b"}));
        QCOMPARE(s.listener.joinsOf(Nick), 1);
    }

    // At DELAY 0 a large play writes faster than WeeChat reads: the pipe of
    // its FIFO fills, and the relay waits for room instead of giving up.
    void aLargeQuickPlayFillsThePipe() {
        IrcServer server({{}, {}, {}, false});
        QVERIFY2(server.start(), qPrintable(server.error()));
        IrcTestClient listener;
        QVERIFY(listener.join(server.port(), "watcher", Channel));
        WeechatClient weechat(server.port(), Nick, Channel);
        QVERIFY2(weechat.start(), qPrintable(weechat.error()));
        QVERIFY(listener.waitFor([&] { return listener.joinsOf(Nick) == 1; }, 20000));
        const QString service = NextRelayService();
        RelayProcess relay(weechat.relayArguments() +
                               QStringList{u"--service"_s, service, u"--theme-colours"_s},
                           QByteArray(), weechat.environment());
        QVERIFY(relay.waitForOutput("serving DDE service", 10000));

        std::string file;
        QList<QByteArray> expected;
        for (int i = 1; i <= 2000; ++i) {
            const std::string line = "line " + std::to_string(i) + " " + std::string(300, 'x');
            file += line + "\r\n";
            expected.append("\x0f" + QByteArray::fromStdString(line));
        }
        QVERIFY(PokeRelay(service, "/play " + writeFile("large", file) + " 0"));
        QVERIFY2(
            listener.waitFor([&] { return listener.messagesFrom(Nick).size() >= 2000; }, 120000),
            relay.output().right(500).constData());
        QVERIFY2(relay.waitForOutput("finished", 10000), relay.output().right(500).constData());
        QCOMPARE(Texts(listener.messagesFrom(Nick)), expected);
    }

    // Without --fifo, the relay takes the one FIFO that a WeeChat reads.
    void refusesToStartWithoutOneFifo() {
        Setup s;
        QVERIFY(setUp(s));
        WeechatClient& weechat = harnessOf<WeechatClient>(s);
        const QProcessEnvironment environment = weechat.environment();
        const QString fifo = weechat.fifo();
        const QStringList arguments = weechat.relayArguments();
        const std::string elsewhere = writeFile("elsewhere", "");
        ::unlink(elsewhere.c_str());
        ::mkdir(elsewhere.c_str(), 0700);

        // None: the home of a user who runs no WeeChat.
        QProcessEnvironment nobody = environment;
        nobody.insert(u"HOME"_s, QString::fromStdString(elsewhere));
        nobody.insert(u"XDG_RUNTIME_DIR"_s, QString::fromStdString(elsewhere));
        RelayProcess none(arguments, {}, nobody);
        QVERIFY(none.waitForOutput(
            "no WeeChat FIFO in " + QByteArray(elsewhere.c_str()) + "/weechat", 5000));
        QCOMPARE(none.waitForExit(5000), std::optional<int>(1));

        // Several: another process reads a FIFO named as WeeChat names it.
        const QByteArray second = QFileInfo(fifo).dir().filePath(u"weechat_fifo_1"_s).toLocal8Bit();
        QCOMPARE(::mkfifo(second.constData(), 0600), 0);
        const int reader = ::open(second.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        RelayProcess several(arguments, {}, environment);
        QVERIFY(several.waitForOutput("several WeeChat FIFOs: ", 5000));
        QVERIFY(several.output().contains(fifo.toUtf8()));
        QVERIFY(several.output().contains("--fifo"));
        QCOMPARE(several.waitForExit(5000), std::optional<int>(1));
        ::close(reader);
        ::unlink(second.constData());

        // A FIFO left by a WeeChat that was killed: nothing reads it.
        weechat.kill();
        RelayProcess stale(arguments, {}, environment);
        QVERIFY(
            stale.waitForOutput("WeeChat is not running: nothing reads " + fifo.toUtf8(), 5000));
        QCOMPARE(stale.waitForExit(5000), std::optional<int>(1));
    }
};

QTEST_GUILESS_MAIN(WeechatPlayTest)
#include "WeechatPlayTest.moc"
