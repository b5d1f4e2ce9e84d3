/*
 * Pokes a relay with /play while irssi is on another network, out of the channel, without its
 * script or dead, and checks each refusal. A play goes from the poke to the relay, over the
 * script's socket to irssi, and a listener in the channel shows what arrived. The stages share one
 * setup, so each starts from the state the last one left.
 */
#include "ClientPlay.h"
#include "ClientPlayTest.h"
#include "IrssiClient.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using namespace vellaro;
using namespace vellaro::test;
using namespace Qt::StringLiterals;

class IrssiPlayTest : public ClientPlayTest {
    Q_OBJECT

    std::unique_ptr<Client> startClient(quint16 port) override {
        return startHarness<IrssiClient>(port);
    }

private slots:
    void initTestCase() {
        QVERIFY2(!NgircdPath().isEmpty(), "ngircd is not installed");
        QVERIFY2(!IrssiPath().isEmpty(), "irssi is not installed");
    }

    // Each refusal is the poke's, with the reason and what to do on stderr,
    // and the relay goes on serving.
    void refusesWhatItCannotPlay() {
        Setup s;
        QVERIFY(setUp(s));
        IrssiClient& irssi = harnessOf<IrssiClient>(s);
        const std::string path = writeFile("ok", "ok\r\n");

        // The script's socket is open to the user alone.
        struct stat info {};
        QCOMPARE(::stat(irssi.socket().toLocal8Bit().constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        QCOMPARE(info.st_mode & 0777, 0600u);

        // This relay differs in its network, while irssi is still in the channel, so the refusal
        // can only come from the network check.
        const QString other = NextRelayService();
        const auto elsewhere = anotherRelay(s, other, {u"--network"_s, u"elsewhere"_s});
        QVERIFY(elsewhere->waitForOutput("serving DDE service", 10000));
        QVERIFY(!PokeRelay(other, "/play " + path + " 0"));
        QVERIFY(
            elsewhere->waitForOutput("refused: irssi: not connected to a network elsewhere", 5000));

        // irssi has left the channel.
        irssi.command("/part " + Channel);
        // Without this wait the poke could reach irssi before it has left, and the file would be
        // played.
        QVERIFY(s.listener.waitFor([&] { return SawLeave(s.listener, Nick); }, 5000));
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(s.relay->waitForOutput("refused: irssi: not in #art", 5000));
        irssi.command("/join " + Channel);
        QVERIFY(s.listener.waitFor([&] { return s.listener.joinsOf(Nick) == 2; }, 5000));
        // One message in all after this poke also shows that the two refused plays posted nothing.
        QVERIFY(PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() == 1; }, 5000));

        // The script unloaded: its socket goes with it.
        irssi.command("/script unload vellaro");
        QVERIFY(s.listener.waitFor([&] { return !QFile::exists(irssi.socket()); }, 5000));
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(s.relay->waitForOutput("the script is not loaded in irssi", 5000));
        QVERIFY(s.relay->output().contains("/script load vellaro.pl"));

        // irssi killed: the socket of a loaded script stays, nothing listens.
        irssi.command("/script load " VELLARO_IRSSI_SCRIPT);
        QVERIFY(s.listener.waitFor([&] { return QFile::exists(irssi.socket()); }, 5000));
        // A play that succeeds here proves the reloaded script is serving, so the next refusal is
        // due to the kill.
        QVERIFY(PokeRelay(s.service, "/play " + path + " 0"));
        // SIGKILL cannot be caught, so the script gets no chance to remove its socket.
        irssi.process().signal(SIGKILL);
        irssi.process().stop();
        QVERIFY(QFile::exists(irssi.socket()));
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(s.relay->waitForOutput("refused: irssi is not running: nothing listens on", 5000));
        QVERIFY(s.relay->running());
    }
};

QTEST_GUILESS_MAIN(IrssiPlayTest)
#include "IrssiPlayTest.moc"
