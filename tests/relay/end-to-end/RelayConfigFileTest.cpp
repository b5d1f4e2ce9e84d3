// The relay reading its options from a configuration file and its password
// from a file of its own, as its user service starts it, against ngircd.

#include <sys/stat.h>

#include <QTest>

#include "relay/harness/IrcServer.h"
#include "relay/harness/IrcTestClient.h"
#include "relay/harness/RelayProcess.h"
#include "support/TempDir.h"

using namespace vellaro;
using namespace vellaro::test;
using namespace Qt::StringLiterals;

namespace {

const QByteArray Password = "letmein-5120";

} // namespace

// The slots share the one directory in files_, so a file written by one is still there for those
// after it. Names differ from slot to slot, while each row of refused() writes the same two files
// anew.
class RelayConfigFileTest : public QObject {
    Q_OBJECT

    TempDir files_;

    // Writes a file of the test's directory with mode; its path.
    QString writeFile(const char* name, const std::string& bytes, mode_t mode = 0600) {
        // chmod sets the mode once the file exists, so it is exact whatever the umask, and a name
        // written again gets the mode of the new call.
        WriteFileBytes(files_.file(name), bytes);
        ::chmod(files_.file(name).c_str(), mode);
        return QString::fromStdString(files_.file(name));
    }

    static std::string serverLines(quint16 port) {
        return "server = 127.0.0.1:" + std::to_string(port) + "\n";
    }

private slots:
    void initTestCase() { QVERIFY2(!NgircdPath().isEmpty(), "ngircd is not installed"); }

    void joinsWithTheFilesOptionsAndPassword() {
        // The third member is the password the server asks for, so the relay's join below shows
        // that the password file was found and read.
        IrcServer server({{}, {}, Password});
        QVERIFY2(server.start(), qPrintable(server.error()));
        // Joins before the relay starts, or it could miss the JOIN that is counted below.
        IrcTestClient listener;
        QVERIFY(listener.join(server.port(), "watcher", "#art", Password));
        // The password file's name is relative to the configuration's
        // directory, not to the relay's own current directory.
        writeFile("libera.password", Password.toStdString() + "\n");
        const QString service = NextRelayService();
        // Beside the options, a comment, an empty line and no-throttle, a key without a value,
        // must get past the reader. Mode 0644 is accepted here: the modes that refused() tests are
        // those of the password file.
        const QString config = writeFile("relay-libera.conf",
                                         "# the art channel\n" + serverLines(server.port()) +
                                             "nick = painter\n"
                                             "channel = #art\n"
                                             "\n"
                                             "service = " +
                                             service.toStdString() +
                                             "\n"
                                             "password-file = libera.password\n"
                                             "no-throttle\n",
                                         0644);
        RelayProcess relay({u"--config"_s, config});
        QVERIFY2(relay.waitForOutput("joined #art", 10000), relay.output().constData());
        QVERIFY(listener.waitFor([&] { return listener.joinsOf("painter") == 1; }, 5000));
        QVERIFY(!relay.output().contains(Password));
        QVERIFY(PokeRelay(service, "/play " + writeFile("pic", "hello\r\n").toStdString() + " 0"));
        QVERIFY(
            listener.waitFor([&] { return listener.messagesFrom("painter").size() == 1; }, 5000));
    }

    void theCommandLineAfterTheFileOverridesIt() {
        IrcServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        IrcTestClient listener;
        QVERIFY(listener.join(server.port(), "watcher", "#art"));
        // The command line gives one option on each side of --config, so a single join shows both
        // directions: painter from the file beats the earlier "early", and the later #art beats
        // #elsewhere from the file.
        const QString config =
            writeFile("override.conf", serverLines(server.port()) + "nick = painter\n"
                                                                    "channel = #elsewhere\n");
        // Before --config the file overrides the command line, after it the other way round.
        RelayProcess relay({u"--nick"_s, u"early"_s, u"--config"_s, config, u"--channel"_s,
                            u"#art"_s, u"--service"_s, NextRelayService()});
        QVERIFY2(relay.waitForOutput("joined #art as painter", 10000), relay.output().constData());
        QVERIFY(listener.waitFor([&] { return listener.joinsOf("painter") == 1; }, 5000));
        // Checked only after painter's join has arrived, as a count of 0 taken earlier would prove
        // nothing.
        QCOMPARE(listener.joinsOf("early"), 0);
    }

    void refused_data() {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("passwordMode");
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QByteArray>("message");
        // No server is started for these rows. A relay that accepted the options would keep trying
        // to connect, so the wait for its exit status would fail.
        const QByteArray minimal = "server = 127.0.0.1:1\nnick = painter\nchannel = #art\n";
        const QByteArray withPassword = minimal + "password-file = refused.password\n";
        QTest::newRow("password readable by the group")
            << withPassword << 0640 << QByteArray()
            << QByteArray("refused.password: has mode 0640, so others may read or change it");
        QTest::newRow("password readable by others")
            << withPassword << 0604 << QByteArray() << QByteArray("has mode 0604");
        QTest::newRow("password also in the environment")
            << withPassword << 0600 << QByteArray("other")
            << QByteArray("both VELLARO_IRC_PASSWORD and --password-file give a password");
        QTest::newRow("a wrong value")
            << QByteArray("server = 127.0.0.1:1\n# me\nnick = pain ter\nchannel = #art\n") << 0600
            << QByteArray() << QByteArray("refused.conf:3: --nick pain ter is not a nickname");
        QTest::newRow("an unknown key")
            << minimal + "throttle = no\n"
            << 0600 << QByteArray() << QByteArray("refused.conf:4: unknown argument");
        QTest::newRow("no key") << QByteArray("\n= 1\n") << 0600 << QByteArray()
                                << QByteArray("refused.conf:2: no key before =");
    }

    void refused() {
        QFETCH(QByteArray, config);
        QFETCH(int, passwordMode);
        QFETCH(QByteArray, environment);
        QFETCH(QByteArray, message);
        writeFile("refused.password", "letmein\n", mode_t(passwordMode));
        RelayProcess relay({u"--config"_s, writeFile("refused.conf", config.toStdString())},
                           environment);
        // 2, the usage error that the service does not start again.
        QCOMPARE(relay.waitForExit(10000), std::optional<int>(2));
        QVERIFY2(relay.output().contains(message), relay.output().constData());
        QVERIFY(!relay.output().contains("letmein"));
    }
};

QTEST_GUILESS_MAIN(RelayConfigFileTest)
#include "RelayConfigFileTest.moc"
