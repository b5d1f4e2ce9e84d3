/*
 * Runs the relay as a process against a real ngircd and judges it by what a second client in the
 * channel receives, by the relay's own output and by its exit. Most tests call setUp(), which
 * starts the server, joins the listener and only then starts the relay, so that the listener sees
 * it join. They then write a file, hand its path to the relay with PokeRelay and compare the
 * messages that arrive, and often their times, with the file's lines. Tests that need a late
 * server, TLS or a password put the same parts together themselves. The directory for the files is
 * shared by all tests.
 */
#include <csignal>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include "oracle/IrcReader.h"
#include "platform/Cp1252.h"
#include "relay/IrcMessage.h"
#include "relay/harness/ClientPlay.h"
#include "relay/harness/IrcServer.h"
#include "relay/harness/IrcTestClient.h"
#include "relay/harness/RelayProcess.h"
#include "support/TempDir.h"

using namespace vellaro;
using namespace vellaro::test;
using namespace Qt::StringLiterals;

namespace {

// The waits for "joined #art" and "not in #art yet" spell the channel out, so a change here must
// be made there too.
const QByteArray Channel = "#art";
const QByteArray Nick = "painter";

// The texts go as the files hold them (in the theme's colours) unless a
// test plays in explicit colours.
QStringList relayArguments(quint16 port, const QString& service, QStringList more = {},
                           bool themeColours = true) {
    return QStringList{u"--server"_s,  u"127.0.0.1:%1"_s.arg(port),
                       u"--nick"_s,    QString::fromLatin1(Nick),
                       u"--channel"_s, QString::fromLatin1(Channel),
                       u"--service"_s, service} +
           (themeColours ? QStringList{u"--theme-colours"_s} : QStringList()) + more;
}

// 80 cells, each in colours of its own: 560 bytes.
std::string rainbowLine() {
    std::string line;
    for (int i = 0; i < 80; ++i) {
        // Cell 0 is 0 on 3, cell 1 is 1 on 10. Neighbouring cells never share a foreground, so
        // each cell needs a colour code and the line cannot be shortened by merging runs.
        const int fore = i % 16, back = (i * 7 + 3) % 16;
        char code[8];
        // Always two digits to a colour, which makes the code 6 bytes and leaves room for the NUL
        // in code. With its letter a cell takes 7 bytes, and 80 of them 560.
        std::snprintf(code, sizeof code, "\x03%02d,%02d", fore,
                      back == fore ? (back + 1) % 16 : back);
        line += code;
        line += char('a' + i % 26);
    }
    return line;
}

// A self-signed certificate and its key, for host.
bool makeCertificate(const QString& dir, const QString& name, const QString& host) {
    // Merged channels let the warning below show what openssl writes to its standard error.
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // With dir "/t" and name "localhost" the files are /t/localhost-key.pem and
    // /t/localhost-cert.pem. tls() builds the same names itself, so the endings must agree.
    const QString stem = dir + u'/' + name;
    openssl.start(u"openssl"_s,
                  {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s,
                   u"2"_s, u"-keyout"_s, stem + u"-key.pem"_s, u"-out"_s, stem + u"-cert.pem"_s,
                   u"-subj"_s, u"/CN="_s + host, u"-addext"_s, u"subjectAltName=DNS:"_s + host});
    // waitForFinished also returns false when openssl could not be started, so a machine without
    // it ends up here as well.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        qWarning("openssl: %s", openssl.readAll().constData());
        return false;
    }
    // ngircd reads them after it has become "nobody".
    for (const QString& part : {u"-key.pem"_s, u"-cert.pem"_s})
        ::chmod((stem + part).toLocal8Bit().constData(), 0644);
    return true;
}

} // namespace

class RelayEndToEndTest : public QObject {
    Q_OBJECT

    TempDir files_;

    // A server with a listener in the channel and a relay joined to it.
    struct Setup {
        // Members are destroyed from the last to the first, so the relay goes before the listener
        // and the server it is connected to. It is a pointer because its arguments need the port
        // and can be put together only in setUp().
        IrcServer server;
        IrcTestClient listener;
        QString service = NextRelayService();
        std::unique_ptr<RelayProcess> relay;
    };
    // Returns a bool for the caller to put into QVERIFY: a QVERIFY that failed in here would leave
    // only this function, and the test would run on.
    bool setUp(Setup& s, QStringList more = {}, bool themeColours = true) {
        if (!s.server.start()) {
            qWarning("%s", qPrintable(s.server.error()));
            return false;
        }
        // The listener has to be in the channel before the relay starts, or the JOIN awaited below
        // could pass unseen.
        if (!s.listener.join(s.server.port(), "watcher", Channel))
            return false;
        s.relay = std::make_unique<RelayProcess>(
            relayArguments(s.server.port(), s.service, more, themeColours));
        // Both sides must confirm the join. From here on joinsOf(Nick) is 1, which
        // reconnectsAfterADroppedConnection() builds on when it waits for 2.
        return s.relay->waitForOutput("joined #art", 10000) &&
               s.listener.waitFor([&] { return s.listener.joinsOf(Nick) == 1; }, 5000);
    }

    std::string writeFile(const char* name, const std::string& bytes) {
        WriteFileBytes(files_.file(name), bytes);
        return files_.file(name);
    }

private slots:
    // When this fails, QTest runs none of the tests, so a missing ngircd is reported once.
    void initTestCase() { QVERIFY2(!NgircdPath().isEmpty(), "ngircd is not installed"); }

    void playsEveryLineInOrderByteForByte() {
        Setup s;
        QVERIFY(setUp(s));
        const std::string rainbow = rainbowLine();
        QCOMPARE(rainbow.size(), std::size_t(560));
        // Nine lines, of which the empty one is not sent and the rainbow takes two messages, so
        // nine messages again. The explicit length 7 keeps the NUL, which would otherwise end the
        // string. The literals are split after \x03 because a hex escape would swallow the digits
        // that follow it.
        const std::string path =
            writeFile("~vellro.tmp", "plain text\r\n"
                                     "\x03"
                                     "04,01red on black\x03 back\r\n"
                                     "\r\n" +
                                         std::string("a\rb\0c\r\n", 7) +
                                         "caf\xe9 \x80 \x93quoted\x94\r\n" + rainbow +
                                         "\r\n\x03"
                                         "04,04stripe   \r\nlast\r\n"
                                         "\x01VERSION\x01 \x81\x9d\r\n");
        QVERIFY(PokeRelay(s.service, "/play " + path + " 400"));
        // Read whole before the answer: the editor may delete it at once.
        QVERIFY(std::remove(path.c_str()) == 0);

        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= 9; }, 30000));
        QVERIFY(s.relay->waitForOutput("finished", 5000));
        // The condition is never true, so this waits out the full time, and a surplus message
        // arriving meanwhile breaks the count below.
        s.listener.waitFor([] { return false; }, 300); // nothing more comes
        const auto got = s.listener.messagesFrom(Nick);
        QCOMPARE(got.size(), 9);
        QCOMPARE(got[0].text, QByteArray("plain text"));
        QCOMPARE(got[1].text, QByteArray("\x03"
                                         "04,01red on black\x03 back"));
        // CR and NUL inside a line are dropped, never sent.
        QCOMPARE(got[2].text, QByteArray("abc"));
        // The file holds Windows-1252, the channel gets UTF-8: the single byte 0x80, the euro
        // sign, becomes the three bytes e2 82 ac.
        QCOMPARE(got[3].text,
                 QByteArray("caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9cquoted\xe2\x80\x9d"));
        // The red block at the end of the line keeps its spaces.
        QCOMPARE(got[6].text, QByteArray("\x03"
                                         "04,04stripe   \x0f"));
        QCOMPARE(got[7].text, QByteArray("last"));
        // No CTCP request, no C1 controls: a reset first, U+FFFD for the
        // undefined bytes.
        QCOMPARE(got[8].text, QByteArray("\x0f\x01VERSION\x01 \xef\xbf\xbd\xef\xbf\xbd"));

        // The long line arrives in two messages within the limit, whole in colour.
        for (const int part : {4, 5})
            QVERIFY2(got[part].line.size() + 2 <= 512, got[part].line.constData());
        // The 2 is for the CR LF that counts towards the 512 bytes. The first part must be nearly
        // full: at 7 bytes a cell, filling it as far as whole cells go leaves at most 6 bytes
        // over.
        QVERIFY(got[4].line.size() + 2 > 500);
        // Compared by look and not by bytes, since the second message has to set its colours for
        // itself. An empty string means no difference.
        QCOMPARE(LookDifference(ReadIrcText(rainbow), ReadIrcTexts({got[4].text.toStdString(),
                                                                    got[5].text.toStdString()})),
                 std::string());

        // 400 ms at least between lines, twice that around the empty line.
        const qint64 slack = 30;
        QVERIFY(got[1].at - got[0].at >= 400 - slack);
        QVERIFY(got[2].at - got[1].at >= 800 - slack);
        QVERIFY(got[3].at - got[2].at >= 400 - slack);
        QVERIFY(got[4].at - got[3].at >= 400 - slack);
        // The gap from got[4] to got[5] is left unchecked, as both belong to the same line and the
        // delay is promised between lines.
        QVERIFY(got[6].at - got[5].at >= 400 - slack);
        QVERIFY(s.relay->output().contains("playing line 9 of 9"));
        QVERIFY(!s.relay->output().contains("connection lost"));
    }

    // By default every run of cells goes in colours of its own, black on
    // white as 1,0: a reader whose own colours are white on black sees the
    // picture as the editor shows it.
    void explicitColoursByDefault() {
        Setup s;
        // The last argument, false, leaves out --theme-colours, which is what makes this the
        // default colouring.
        QVERIFY(setUp(s, {u"--no-throttle"_s}, false));
        const TestPicture picture = MakeTestPicture();
        QVERIFY(PokeRelay(s.service, "/play " + writeFile("picture", picture.file) + " 0"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= 7; }, 20000));
        s.listener.waitFor([] { return false; }, 300); // nothing more comes
        const auto got = s.listener.messagesFrom(Nick);
        // The text between the leading colon and the first space: for ":painter!u@h PRIVMSG ..."
        // the space is at 12, and mid(1, 11) gives "painter!u@h".
        const QByteArray source = got[0].line.mid(1, got[0].line.indexOf(' ') - 1);
        // The server puts the relay's source before each message, and it counts towards the length
        // limit. The budget for the text is therefore worked out from the source as it really
        // arrived.
        const std::size_t budget = PrivmsgTextBudget(source.toStdString(), Channel.toStdString());
        QCOMPARE(CheckPlayedPicture(picture, got, budget), std::string());
    }

    void pacing_data() {
        QTest::addColumn<QString>("delay");
        QTest::addColumn<bool>("throttle");
        QTest::addColumn<int>("lines");
        // Nine lines go beyond the burst of five, so four of them have to show the pacing. Fewer
        // than six would test nothing.
        QTest::newRow("DELAY 0, flood pacing") << "0" << true << 9;
        QTest::newRow("no DELAY: 1000") << "" << true << 3;
        QTest::newRow("DELAY 0, --no-throttle") << "0" << false << 12;
    }

    void pacing() {
        QFETCH(QString, delay);
        QFETCH(bool, throttle);
        QFETCH(int, lines);
        Setup s;
        QVERIFY(setUp(s, throttle ? QStringList() : QStringList{u"--no-throttle"_s}));
        std::string content;
        QList<QByteArray> expected;
        for (int i = 1; i <= lines; ++i) {
            expected.append("line " + QByteArray::number(i));
            content += expected.back().toStdString() + "\r\n";
        }
        const std::string path = writeFile("paced", content);
        // Let the allowance used while registering fill up again.
        QTest::qWait(5000);
        // An empty delay leaves the command ending in the space after the path, which the relay
        // must take as no DELAY.
        QVERIFY(PokeRelay(s.service, "/play " + path + " " + delay.toStdString()));
        QVERIFY(s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= lines; },
                                   30000));
        const auto got = s.listener.messagesFrom(Nick);
        QCOMPARE(Texts(got), expected);
        const qint64 slack = 50;
        // In the throttled case the bound runs from the first message: the sixth, i = 5, may come
        // after 950 ms at the earliest, the ninth, i = 8, after 3950 ms. Gaps between neighbours
        // are not checked there, since the burst comes without any.
        if (delay.isEmpty()) {
            for (int i = 1; i < lines; ++i)
                QVERIFY(got[i].at - got[i - 1].at >= 1000 - slack);
        } else if (throttle) {
            // A burst of five, then one a second.
            for (int i = 5; i < lines; ++i)
                QVERIFY2(
                    got[i].at - got[0].at >= (i - 4) * 1000 - slack,
                    qPrintable(u"line %1 after %2 ms"_s.arg(i + 1).arg(got[i].at - got[0].at)));
        } else {
            // Paced, these would take seven seconds at least; ngircd itself
            // holds back a fast sender to about three lines a second.
            QVERIFY2(got[lines - 1].at - got[0].at < 5000,
                     qPrintable(QString::number(got[lines - 1].at - got[0].at)));
        }
        // Had the server cut the relay off for sending too fast, it would show here.
        QVERIFY(!s.relay->output().contains("connection lost"));
    }

    // Each refusal comes back at once, and the relay goes on serving.
    void refusals() {
        Setup s;
        QVERIFY(setUp(s));
        const std::string dir = files_.path();
        // 1048577 bytes, one more than 1 MiB.
        WriteFileBytes(files_.file("big"), std::string(1024 * 1024 + 1, 'x'));
        // Nothing ever writes to the FIFO, so a plain open for reading would block. The time limit
        // in the loop below would catch a relay that hangs on it.
        QCOMPARE(::mkfifo(files_.file("fifo").c_str(), 0666), 0);
        const std::string ok = writeFile("ok", "ok\r\n");
        // The first three fail for the command or the delay alone, the file in them being good. In
        // the last, /proc/self means the process that opens it, so the relay would send its own
        // environment to the channel.
        const std::string commands[] = {
            "/say hello",
            "/play " + ok + " fast",
            "/play " + ok + " -5",
            "/play " + dir + "/missing 10",
            "/play " + dir + " 10",
            "/play " + dir + "/big 10",
            "/play " + dir + "/fifo 10",
            "/play /proc/self/environ 0",
        };
        for (const std::string& command : commands) {
            QElapsedTimer clock;
            clock.start();
            QVERIFY2(!PokeRelay(s.service, command), command.c_str());
            QVERIFY(clock.elapsed() < 5000);
        }
        QCOMPARE(s.relay->output().count("refused: "), qsizetype(std::size(commands)));
        QVERIFY(PokeRelay(s.service, "/play " + ok + " 0"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() == 1; }, 5000));
    }

    // So many plays queued that no user would: the next one is refused.
    void playsQueueWithinBounds() {
        Setup s;
        QVERIFY(setUp(s));
        const std::string path = writeFile("queued", "first\r\nsecond\r\n");
        // Each play has two lines a minute apart, so even the first cannot end during the test.
        // The 16 accepted thus include the one already playing.
        for (int i = 0; i < 16; ++i)
            QVERIFY2(PokeRelay(s.service, "/play " + path + " 60000"),
                     qPrintable(QString::number(i)));
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 60000"));
        QVERIFY(s.relay->waitForOutput("refused: too many plays queued", 1000));
    }

    // Started before its server: refuses plays until it has joined, and keeps
    // trying, waiting longer each time.
    void joinsOnceTheServerComes() {
        // The port is known before start(), so the relay can be pointed at a port where no server
        // listens yet.
        IrcServer server;
        const QString service = NextRelayService();
        RelayProcess relay(relayArguments(server.port(), service));
        QVERIFY(relay.waitForOutput("reconnecting in 1 s", 5000));
        const std::string path = writeFile("early", "early\r\n");
        QVERIFY(!PokeRelay(service, "/play " + path + " 0"));
        QVERIFY(relay.waitForOutput("not in #art yet", 2000));
        QVERIFY(relay.waitForOutput("reconnecting in 2 s", 5000));

        QVERIFY2(server.start(), qPrintable(server.error()));
        // The relay may get into the channel before this client does, so its JOIN is not counted
        // here and the relay's output has to tell.
        IrcTestClient listener;
        QVERIFY(listener.join(server.port(), "watcher", Channel));
        // The wait is generous because the pauses between attempts grow, and the next attempt may
        // be several seconds off when the server starts.
        QVERIFY(relay.waitForOutput("joined #art", 20000));
        QVERIFY(PokeRelay(service, "/play " + path + " 0"));
        QVERIFY(listener.waitFor([&] { return listener.messagesFrom(Nick).size() == 1; }, 5000));
        QCOMPARE(listener.messagesFrom(Nick)[0].text, QByteArray("early"));
    }

    // The server drops the relay in the middle of a play: the rest of that
    // play is abandoned, and the relay comes back and plays again.
    void reconnectsAfterADroppedConnection() {
        Setup s;
        QVERIFY(setUp(s));
        // KILL is only for operators, and 381 is the reply that grants the rights. Without waiting
        // for it the KILL below could be refused.
        s.listener.send("OPER tester secret");
        QVERIFY(s.listener.waitFor(
            [&] {
                for (const auto& line : s.listener.lines())
                    if (line.bytes.contains(" 381 "))
                        return true;
                return false;
            },
            5000));
        std::string content;
        for (int i = 1; i <= 10; ++i)
            content += "first " + std::to_string(i) + "\r\n";
        QVERIFY(PokeRelay(s.service, "/play " + writeFile("long", content) + " 300"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= 2; }, 10000));
        s.listener.send("KILL " + Nick + " :dropped by the test");
        QVERIFY(s.relay->waitForOutput("connection lost", 5000));
        QVERIFY(s.relay->waitForOutput("1 play(s) abandoned", 1000));
        QVERIFY(s.listener.waitFor([&] { return s.listener.joinsOf(Nick) == 2; }, 10000));
        // The server passes things on in order, so once the second JOIN has been seen, no message
        // of the old connection is still to come and this count is final.
        const qsizetype before = s.listener.messagesFrom(Nick).size();
        QVERIFY(before < 10);

        QVERIFY(PokeRelay(s.service, "/play " + writeFile("again", "second\r\n") + " 0"));
        QVERIFY(s.listener.waitFor(
            [&] { return s.listener.messagesFrom(Nick).size() == before + 1; }, 10000));
        // Longer than the 300 ms between the lines of the first play, so if that play had been
        // resumed, a line of it would turn up here.
        s.listener.waitFor([] { return false; }, 1000);
        const auto got = s.listener.messagesFrom(Nick);
        QCOMPARE(got.size(), before + 1);
        QCOMPARE(got.back().text, QByteArray("second"));
        // What did arrive of the first play must be its beginning, with no line missing or
        // repeated: with before = 3, "first 1" to "first 3".
        for (qsizetype i = 0; i < before; ++i)
            QCOMPARE(got[i].text, "first " + QByteArray::number(i + 1));
    }

    void endsInOrderOnASignal_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("playing");
        QTest::newRow("SIGTERM during a play") << int(SIGTERM) << true;
        QTest::newRow("SIGINT during a play") << int(SIGINT) << true;
        QTest::newRow("SIGTERM between plays") << int(SIGTERM) << false;
    }

    // A signal ends the relay in order: it leaves the server with a QUIT of
    // its own, abandons the play under way, and exits 0 without reconnecting.
    void endsInOrderOnASignal() {
        QFETCH(int, signal);
        QFETCH(bool, playing);
        Setup s;
        QVERIFY(setUp(s));
        if (playing) {
            std::string content;
            for (int i = 1; i <= 10; ++i)
                content += "line " + std::to_string(i) + "\r\n";
            QVERIFY(PokeRelay(s.service, "/play " + writeFile("stopped", content) + " 300"));
            QVERIFY(s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() >= 2; },
                                       10000));
        }
        s.relay->signal(signal);
        QVERIFY2(s.relay->waitForCleanExit(3000), s.relay->output().constData());
        // ngircd passes the reason on in quotes.
        const QByteArray quit = ":" + Nick + "!";
        QVERIFY(s.listener.waitFor(
            [&] {
                // The reason is matched along with the nick, so a QUIT that the server gives for a
                // connection merely lost does not pass.
                for (const auto& line : s.listener.lines())
                    if (line.bytes.startsWith(quit) &&
                        line.bytes.contains(" QUIT :\"Vellaro relay stopped\""))
                        return true;
                return false;
            },
            3000));
        const QByteArray output = s.relay->output();
        QVERIFY2(output.contains("stopping on SIG"), output.constData());
        QVERIFY2(!output.contains("connection lost") && !output.contains("reconnecting"),
                 output.constData());
        // Works both ways: the line must be there when a play was under way and must be missing
        // when the relay was idle.
        QCOMPARE(output.contains("1 play(s) abandoned"), playing);
        QVERIFY(s.listener.messagesFrom(Nick).size() < 10);
    }

    void tls_data() {
        QTest::addColumn<QString>("certificate"); // the server's
        QTest::addColumn<bool>("trusted");        // --ca-file given
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QByteArray>("complaint");
        QTest::newRow("self-signed, not trusted")
            << "localhost" << false << false << QByteArray("self-signed");
        // In the last row the certificate is trusted too, but names another host than the one the
        // relay connects to, so only the check of the name can refuse it.
        QTest::newRow("trusted with --ca-file") << "localhost" << true << true << QByteArray();
        QTest::newRow("trusted, for another host")
            << "elsewhere" << true << false << QByteArray("host name");
    }

    void tls() {
        QFETCH(QString, certificate);
        QFETCH(bool, trusted);
        QFETCH(bool, accepted);
        QFETCH(QByteArray, complaint);
        const QString dir = QString::fromStdString(files_.path());
        // Made by the first row and used again by the others. Both pairs are made together, so
        // looking for one file is enough.
        if (!QFile::exists(dir + u"/localhost-cert.pem"_s)) {
            QVERIFY(makeCertificate(dir, u"localhost"_s, u"localhost"_s));
            QVERIFY(makeCertificate(dir, u"elsewhere"_s, u"elsewhere.invalid"_s));
        }
        const QString stem = dir + u'/' + certificate;
        IrcServer server({stem + u"-cert.pem"_s, stem + u"-key.pem"_s, {}});
        QVERIFY2(server.start(), qPrintable(server.error()));
        IrcTestClient listener;
        // The listener uses the plain port of the same server, so it can watch the channel
        // whatever the certificate is.
        QVERIFY(listener.join(server.port(), "watcher", Channel));

        const QString service = NextRelayService();
        QStringList arguments{u"--server"_s,
                              u"localhost:%1"_s.arg(server.tlsPort()),
                              u"--tls"_s,
                              u"--nick"_s,
                              QString::fromLatin1(Nick),
                              u"--channel"_s,
                              QString::fromLatin1(Channel),
                              u"--service"_s,
                              service,
                              u"--theme-colours"_s};
        // A self-signed certificate is its own issuer, so the server's certificate file serves as
        // the CA file.
        if (trusted)
            arguments << u"--ca-file"_s << stem + u"-cert.pem"_s;
        RelayProcess relay(arguments);
        if (!accepted) {
            QVERIFY(relay.waitForOutput("connection lost", 10000));
            QVERIFY2(relay.output().contains(complaint), relay.output().constData());
            // The connection must end at the certificate, before the relay has registered with the
            // server.
            QVERIFY(!relay.output().contains("registered"));
            QCOMPARE(listener.joinsOf(Nick), 0);
            return;
        }
        QVERIFY2(relay.waitForOutput("joined #art", 10000), relay.output().constData());
        QVERIFY(relay.output().contains("certificate verified"));
        QVERIFY(PokeRelay(service, "/play " + writeFile("secure", "over TLS\r\n") + " 0"));
        QVERIFY(listener.waitFor([&] { return listener.messagesFrom(Nick).size() == 1; }, 5000));
        QCOMPARE(listener.messagesFrom(Nick)[0].text, QByteArray("over TLS"));
    }

    void passwordFromTheEnvironment_data() {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << QByteArray("letmein-7361") << true;
        QTest::newRow("wrong") << QByteArray("wrong-9482") << false;
        QTest::newRow("none") << QByteArray() << false;
    }

    void passwordFromTheEnvironment() {
        QFETCH(QByteArray, password);
        QFETCH(bool, accepted);
        IrcServer server({{}, {}, "letmein-7361"});
        QVERIFY2(server.start(), qPrintable(server.error()));
        IrcTestClient listener;
        QVERIFY(listener.join(server.port(), "watcher", Channel, "letmein-7361"));
        RelayProcess relay(relayArguments(server.port(), NextRelayService()), password);
        if (accepted) {
            QVERIFY2(relay.waitForOutput("joined #art", 10000), relay.output().constData());
        } else {
            QVERIFY(relay.waitForOutput("connection lost", 10000));
            QVERIFY(!relay.output().contains("registered"));
        }
        // An empty QByteArray is contained in every other, so the row without a password looks for
        // the start of the server's password instead.
        QVERIFY(!relay.output().contains(password.isEmpty() ? "letmein" : password));

        // Nor does anything that can read the relay's memory find it there.
        QFile environment(u"/proc/%1/environ"_s.arg(relay.pid()));
        // This file shows the environment as it lies in the process's memory. unsetenv() alone
        // would not pass, as it drops the variable from the list but leaves its bytes in place.
        // The relay must still be running here, also after a refused password.
        QVERIFY(environment.open(QIODevice::ReadOnly));
        const QByteArray variables = environment.readAll();
        // PATH shows that the environment was really read. With nothing read, the check below
        // would pass for no reason.
        QVERIFY(variables.contains("PATH="));
        if (!password.isEmpty())
            QVERIFY(!variables.contains(password));
    }
};

// Gives the test a QCoreApplication, whose event handling the sockets and processes need, without
// a display.
QTEST_GUILESS_MAIN(RelayEndToEndTest)
#include "RelayEndToEndTest.moc"
