// The relay's exit statuses as its manual page gives them, each cause of each
// status from the process itself: 0 for the usage and the version, 1 for what
// starting again may mend, 2 for wrong arguments and configuration, said in
// one line that names what is wrong, then where the right ones are told.

#include <QTest>

#include "Version.h"
#include "relay/harness/RelayProcess.h"
#include "relay/harness/ScriptedServer.h"
#include "support/TempDir.h"

using namespace vellaro;
using namespace vellaro::test;
using namespace Qt::StringLiterals;

// Each case runs the relay as a separate process and gives it ten seconds to end. waitForExit
// yields an optional status, so an empty one compares unequal to the expected number and fails the
// case. Files that the rows name are kept in files_, a member, because the data function writes
// them before the test function starts the relay that reads them.
class RelayExitStatusTest : public QObject {
    Q_OBJECT

    TempDir files_;

    // The default mode leaves a file to its owner alone; the row for a refused password file
    // passes 0644 instead.
    QString writeFile(const char* name, const std::string& bytes, unsigned mode = 0600) {
        return QString::fromStdString(WriteFileBytes(files_.file(name), bytes, mode));
    }

    // Arguments that would start a relay into a closed port of 127.0.0.1,
    // followed by more.
    static QStringList closedServer(const QStringList& more = {}) {
        // What is in more comes last, so a row can name --service a second time, and the complaint
        // expected there is about that later value.
        return QStringList{u"--server"_s,  u"127.0.0.1:1"_s, u"--nick"_s,    u"painter"_s,
                           u"--channel"_s, u"#art"_s,        u"--service"_s, NextRelayService()} +
               more;
    }

private slots:
    void usageAndVersion() {
        RelayProcess help({u"--help"_s});
        QCOMPARE(help.waitForExit(10000), std::optional<int>(0));
        QVERIFY(help.output().startsWith("Usage: vellaro-relay "));
        // Neither --server nor --channel is given, yet the status is 0: --version is honoured
        // before the required arguments are checked.
        RelayProcess version({u"--nick"_s, u"x"_s, u"--version"_s});
        QCOMPARE(version.waitForExit(10000), std::optional<int>(0));
        QCOMPARE(version.output(), QByteArray("vellaro-relay " VELLARO_VERSION "\n"));
    }

    void wrongArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("said"); // in the one line

        QTest::newRow("unknown option") << closedServer({u"--bogus"_s}) << QByteArray()
                                        << QByteArray("unknown argument --bogus");
        // The list ends at --nick. The channel is missing too, but the expected complaint is the
        // one about the value.
        QTest::newRow("no value") << QStringList{u"--server"_s, u"127.0.0.1:1"_s, u"--nick"_s}
                                  << QByteArray() << QByteArray("--nick needs a value");
        QTest::newRow("a wrong value") << closedServer({u"--timeout"_s, u"soon"_s}) << QByteArray()
                                       << QByteArray("--timeout soon is not");
        QTest::newRow("not for this client")
            << QStringList{u"--via"_s, u"irssi"_s, u"--channel"_s, u"#art"_s, u"--tls"_s}
            << QByteArray() << QByteArray("--tls does not apply to --via irssi");
        QTest::newRow("a required one missing")
            << QStringList{u"--nick"_s, u"painter"_s} << QByteArray()
            << QByteArray("--server, --nick and --channel are required");
        QTest::newRow("not a service name")
            << closedServer({u"--service"_s, u"has space"_s}) << QByteArray()
            << QByteArray("--service has space cannot be a DDE service name");
        // The empty name still reaches the relay as an argument of its own, hence the two spaces
        // in the expected text, one on each side of nothing.
        QTest::newRow("not a service name to stop")
            << QStringList{u"--stop"_s, u"--service"_s, QString()} << QByteArray()
            << QByteArray("--service  cannot be a DDE service name");
        // The service is on the fourth line of the file, after server, nick and channel, which
        // gives the :4: in the expected text. The value is judged as if --service had been given.
        QTest::newRow("not a service name in the configuration")
            << QStringList{u"--config"_s,
                           writeFile("service.conf", "server = 127.0.0.1:1\nnick = painter\n"
                                                     "channel = #art\nservice = has space\n")}
            << QByteArray() << QByteArray("service.conf:4: --service has space cannot be");
        // files_.file only gives a path here and nothing is written to it, so opening it fails.
        QTest::newRow("configuration unreadable")
            << QStringList{u"--config"_s, QString::fromStdString(files_.file("missing.conf"))}
            << QByteArray() << QByteArray("missing.conf: No such file or directory");
        QTest::newRow("configuration line wrong")
            << QStringList{u"--config"_s, writeFile("wrong.conf", "nick = painter\nloud\n")}
            << QByteArray() << QByteArray("wrong.conf:2: unknown argument --loud");
        QTest::newRow("password with a client")
            << QStringList{u"--via"_s, u"irssi"_s, u"--channel"_s, u"#art"_s}
            << QByteArray("secret") << QByteArray("VELLARO_IRC_PASSWORD applies to --via irc only");
        // A line break ends an IRC command, so QUIT would reach the server as a command of its
        // own.
        QTest::newRow("password with a line break")
            << closedServer() << QByteArray("secret\r\nQUIT")
            << QByteArray("VELLARO_IRC_PASSWORD holds a line break");
        // Written with mode 0600, so that the file's mode is not what gets refused, only the
        // second source of a password.
        const QString password = writeFile("password", "secret\n");
        QTest::newRow("password twice")
            << closedServer({u"--password-file"_s, password}) << QByteArray("secret")
            << QByteArray("both VELLARO_IRC_PASSWORD and --password-file give a password");
        QTest::newRow("password file refused")
            << closedServer({u"--password-file"_s, writeFile("open.password", "secret\n", 0644)})
            << QByteArray() << QByteArray("open.password: has mode 0644");
        QTest::newRow("no certificate in the CA file")
            << closedServer({u"--tls"_s, u"--ca-file"_s, writeFile("ca.pem", "not PEM\n")})
            << QByteArray() << QByteArray("ca.pem: no PEM certificate in it");
    }

    // 2, which the user unit does not restart, and two lines: the wrong thing
    // named, then where to read the right ones, not the whole usage.
    void wrongArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, said);
        RelayProcess relay(arguments, password);
        QCOMPARE(relay.waitForExit(10000), std::optional<int>(2));
        const QList<QByteArray> lines = relay.output().split('\n');
        QCOMPARE(lines.size(), 3); // the last one empty, after the final line break
        // The count checked above ends the test when it differs, so both indexes below are in
        // range.
        QVERIFY2(lines[0].startsWith("vellaro-relay: ") && lines[0].contains(said),
                 relay.output().constData());
        QCOMPARE(lines[1], QByteArray("see vellaro-relay --help"));
        // Several rows pass this word as a password, by environment or by file; no message may
        // repeat it.
        QVERIFY(!relay.output().contains("secret"));
    }

    // 1: what may be mended without changing the arguments.
    void noSessionBus() {
        auto environment = QProcessEnvironment::systemEnvironment();
        // Nothing creates this socket, so connecting to the bus fails; the rest of the environment
        // stays as it was.
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s,
                           u"unix:path="_s + QString::fromStdString(files_.file("no-bus")));
        RelayProcess relay(closedServer(), {}, environment);
        QCOMPARE(relay.waitForExit(10000), std::optional<int>(1));
        QVERIFY(!relay.output().contains("see vellaro-relay --help"));
    }

    void serviceServedAlready() {
        // One list serves both processes, so that they ask for the same service name; a second
        // call of closedServer would ask NextRelayService again.
        const QStringList arguments = closedServer();
        RelayProcess first(arguments);
        // The second relay starts only once the first holds the name, otherwise either of them
        // could be the one to lose.
        QVERIFY2(first.waitForOutput("serving DDE service", 10000), first.output().constData());
        RelayProcess second(arguments);
        QCOMPARE(second.waitForExit(10000), std::optional<int>(1));
        QVERIFY(first.running());
    }

    void nicknameRefused() {
        ScriptedServer server([](ScriptedServer::Connection& c) {
            while (const auto line = c.readLine(5000))
                if (line->starts_with("NICK ")) {
                    // The asterisk stands where the client's nickname would, as none has been
                    // accepted yet.
                    c.send(":irc.test 432 * painter :Erroneous nickname\r\n");
                    // Returning at once would close the connection, and the relay might then
                    // report a lost connection instead of the refusal.
                    c.serveUntilClosed();
                    return;
                }
        });
        RelayProcess relay({u"--server"_s, u"127.0.0.1:"_s + QString::number(server.port()),
                            u"--nick"_s, u"painter"_s, u"--channel"_s, u"#art"_s, u"--service"_s,
                            NextRelayService()});
        // The nickname is an argument, yet its refusal by the server gives 1, not the 2 of wrong
        // arguments.
        QCOMPARE(relay.waitForExit(10000), std::optional<int>(1));
        QVERIFY2(relay.output().contains("the server refuses the nickname painter"),
                 relay.output().constData());
    }
};

QTEST_GUILESS_MAIN(RelayExitStatusTest)
#include "RelayExitStatusTest.moc"
