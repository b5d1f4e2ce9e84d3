#include <atomic>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include "ClientPlayTest.h"
#include "platform/FileDescriptor.h"
#include "relay/harness/ClientPlay.h"
#include "relay/harness/IrssiClient.h"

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

        const QString other = NextRelayService();
        const auto elsewhere = anotherRelay(s, other, {u"--network"_s, u"elsewhere"_s});
        QVERIFY(elsewhere->waitForOutput("serving DDE service", 10000));
        QVERIFY(!PokeRelay(other, "/play " + path + " 0"));
        QVERIFY(
            elsewhere->waitForOutput("refused: irssi: not connected to a network elsewhere", 5000));

        // irssi has left the channel.
        irssi.command("/part " + Channel);
        QVERIFY(s.listener.waitFor([&] { return SawLeave(s.listener, Nick); }, 5000));
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(s.relay->waitForOutput("refused: irssi: not in #art", 5000));
        irssi.command("/join " + Channel);
        QVERIFY(s.listener.waitFor([&] { return s.listener.joinsOf(Nick) == 2; }, 5000));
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
        QVERIFY(PokeRelay(s.service, "/play " + path + " 0"));
        irssi.process().signal(SIGKILL);
        irssi.process().stop();
        QVERIFY(QFile::exists(irssi.socket()));
        QVERIFY(!PokeRelay(s.service, "/play " + path + " 0"));
        QVERIFY(s.relay->waitForOutput("refused: irssi is not running: nothing listens on", 5000));
        QVERIFY(s.relay->running());
    }

    // A socket's address holds a path of 107 bytes and its NUL: a --socket
    // that long reaches the script (by a link to its socket), and one a byte
    // longer is refused by name.
    void socketPathAtTheAddressLimit() {
        Setup s;
        QVERIFY(setUp(s));
        IrssiClient& irssi = harnessOf<IrssiClient>(s);
        TempDir dir;
        const auto pathOf = [&](std::size_t bytes) {
            const std::size_t head = dir.path().size() + 1;
            return dir.file(std::string(bytes - head, 's'));
        };
        const std::string longest = pathOf(107);
        QCOMPARE(longest.size(), std::size_t(107));
        QVERIFY(::symlink(irssi.socket().toLocal8Bit().constData(), longest.c_str()) == 0);

        const QString service = NextRelayService();
        const auto relay =
            anotherRelay(s, service, {u"--socket"_s, QString::fromStdString(longest)});
        QVERIFY(relay->waitForOutput("serving DDE service", 10000));
        QVERIFY(PokeRelay(service, "/play " + writeFile("long", "through\r\n") + " 0"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() == 1; }, 5000));

        const std::string over = pathOf(108);
        const QString other = NextRelayService();
        const auto refused = anotherRelay(s, other, {u"--socket"_s, QString::fromStdString(over)});
        QVERIFY(refused->waitForOutput("serving DDE service", 10000));
        QVERIFY(!PokeRelay(other, "/play " + writeFile("over", "not sent\r\n") + " 0"));
        QVERIFY(
            refused->waitForOutput(QByteArray::fromStdString(over + ": File name too long"), 5000));
        QCOMPARE(s.listener.messagesFrom(Nick).size(), qsizetype(1));
    }

    // Idle clients of the script cannot crowd the relay out: it keeps 8 at
    // most, dropping the one idle longest, and drops each that stays silent
    // for 5 seconds; a play through it goes on across a longer gap.
    void boundsItsIdleClients() {
        Setup s;
        QVERIFY(setUp(s, {u"--theme-colours"_s}));
        IrssiClient& irssi = harnessOf<IrssiClient>(s);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socket = irssi.socket().toLocal8Bit();
        std::memcpy(address.sun_path, socket.constData(), std::size_t(socket.size()) + 1);
        std::vector<FileDescriptor> idle;
        for (int i = 0; i < 20; ++i) {
            idle.emplace_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
            QVERIFY(::connect(idle.back().get(), reinterpret_cast<const sockaddr*>(&address),
                              sizeof address) == 0);
        }
        QVERIFY(PokeRelay(s.service, "/play " + writeFile("gap", "first\r\nsecond\r\n") + " 6000"));
        QVERIFY(
            s.listener.waitFor([&] { return s.listener.messagesFrom(Nick).size() == 2; }, 15000));
        QCOMPARE(Texts(s.listener.messagesFrom(Nick)), (QList<QByteArray>{"first", "second"}));
        // Each has been closed by the script: it reads the end of the stream.
        for (const FileDescriptor& client : idle) {
            pollfd ready{client.get(), POLLIN, 0};
            QCOMPARE(::poll(&ready, 1, 0), 1);
            char byte;
            QVERIFY(::recv(client.get(), &byte, 1, MSG_DONTWAIT) <= 0);
        }
        QVERIFY(s.relay->running());
    }

    // Something else on the script's socket that answers a line without end:
    // the relay reads no more than a short line's worth, refuses the poke
    // saying what it got, and goes on serving.
    void answerWithoutEndIsCut() {
        TempDir dir;
        const std::string path = dir.file("vellaro.sock");
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(listener >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        QVERIFY(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
        QVERIFY(::listen(listener, 4) == 0);
        std::atomic<std::size_t> sent{0};
        // Answers each connection with text and no line feed, until the
        // relay stops reading or 64 KiB have gone.
        std::thread impostor([&] {
            const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                return;
            const std::string chunk(256, 'x');
            pollfd ready{connection, POLLOUT, 0};
            while (sent < 64 * 1024 && ::poll(&ready, 1, 5000) == 1) {
                const ssize_t n = ::send(connection, chunk.data(), chunk.size(), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += std::size_t(n);
            }
            ::close(connection);
        });
        const QString service = NextRelayService();
        RelayProcess relay({u"--via"_s, u"irssi"_s, u"--channel"_s, u"#art"_s, u"--socket"_s,
                            QString::fromStdString(path), u"--service"_s, service});
        QVERIFY(relay.waitForOutput("serving DDE service", 10000));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!PokeRelay(service, "/play " + writeFile("x", "x\r\n") + " 0"));
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(relay.waitForOutput("refused: irssi's script answered \"xxx", 1000));
        impostor.join();
        ::close(listener);
        QVERIFY(relay.running());
    }
};

QTEST_GUILESS_MAIN(IrssiPlayTest)
#include "IrssiPlayTest.moc"
