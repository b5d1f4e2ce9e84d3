#include <csignal>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QTest>

#include "ClientPlayTest.h"
#include "dde/DdeBusName.h"
#include "dde/DdeContract.h"
#include "relay/harness/ClientPlay.h"
#include "relay/harness/HexchatClient.h"

using namespace vellaro;
using namespace vellaro::test;
using namespace Qt::StringLiterals;

namespace {

// Owns HexChat's bus name on the test's own connection and answers the
// manager's Connect as told: never, or with a path that is no object path and
// would drive a terminal.
class HexchatImpostor : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.hexchat.connection")
public:
    static inline const QString Forged = QString::fromUtf8("/\x1b]0;owned\x07\nforged");

    explicit HexchatImpostor(bool answers) : answers_(answers) {}

public slots:
    QString Connect(const QString&, const QString&, const QString&, const QString&) {
        ++connects_;
        if (!answers_)
            setDelayedReply(true);
        return Forged;
    }

    int connects() const { return connects_; }

private:
    bool answers_;
    int connects_ = 0;
};

// The editor's poke of text to service, its answer to come: the conversation
// is made at once, the poke's answer is waited for by the caller. sent is
// started as the poke goes out, so that the poke's own bound is timed.
QDBusPendingCall pokeLater(const QString& service, const std::string& text,
                           QElapsedTimer* sent = nullptr) {
    const QString name = QString::fromStdString(*DdeBusName(service.toStdString()));
    QDBusMessage connect = QDBusMessage::createMethodCall(
        name, QLatin1String(dde::ObjectPath), QLatin1String(dde::Interface), u"Connect"_s);
    connect.setArguments({u"command"_s});
    const QDBusMessage opened = QDBusConnection::sessionBus().call(connect, QDBus::Block, 5000);
    QDBusMessage poke = QDBusMessage::createMethodCall(name, QLatin1String(dde::ObjectPath),
                                                       QLatin1String(dde::Interface), u"Poke"_s);
    poke.setArguments({opened.arguments().value(0), u"command"_s, u" "_s,
                       QVariant::fromValue(uint(dde::CfText)),
                       QByteArray(text.c_str(), qsizetype(text.size()) + 1)});
    if (sent)
        sent->start();
    return QDBusConnection::sessionBus().asyncCall(poke, 20000);
}

} // namespace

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

    // A HexChat that answers nothing holds neither the poke past its bound
    // nor the relay's end: the poke is refused within 5 s, and SIGTERM during
    // a call ends the relay within 2 s.
    void aHexchatThatNeverAnswers() {
        HexchatImpostor impostor(false);
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.registerObject(u"/org/hexchat/Remote"_s, &impostor,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(u"org.hexchat.service"_s));
        const QString service = NextRelayService();
        RelayProcess relay(
            {u"--via"_s, u"hexchat"_s, u"--channel"_s, u"#art"_s, u"--service"_s, service});
        QVERIFY(relay.waitForOutput("serving DDE service", 10000));

        QElapsedTimer clock;
        QDBusPendingCall first =
            pokeLater(service, "/play " + writeFile("a", "a\r\n") + " 0", &clock);
        QTRY_VERIFY_WITH_TIMEOUT(first.isFinished(), 10000);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(first.error().name(), QLatin1String(dde::RefusedError));
        QVERIFY2(relay.output().contains("HexChat did not let the relay in: no answer within 3 s"),
                 relay.output().constData());

        QDBusPendingCall second = pokeLater(service, "/play " + writeFile("b", "b\r\n") + " 0");
        // The relay waits for HexChat now.
        QTRY_COMPARE_WITH_TIMEOUT(impostor.connects(), 2, 5000);
        clock.restart();
        relay.signal(SIGTERM);
        QCOMPARE(relay.waitForExit(5000), std::optional<int>(0));
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QTRY_VERIFY_WITH_TIMEOUT(second.isFinished(), 5000);
        QVERIFY(second.isError());
        bus.unregisterService(u"org.hexchat.service"_s);
        bus.unregisterObject(u"/org/hexchat/Remote"_s);
    }

    // What Qt itself says of a forged answer reaches the relay's stderr
    // escaped, on one line.
    void qtWarningsOfAForgedAnswerAreEscaped() {
        HexchatImpostor impostor(true);
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.registerObject(u"/org/hexchat/Remote"_s, &impostor,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(u"org.hexchat.service"_s));
        const QString service = NextRelayService();
        RelayProcess relay(
            {u"--via"_s, u"hexchat"_s, u"--channel"_s, u"#art"_s, u"--service"_s, service});
        QVERIFY(relay.waitForOutput("serving DDE service", 10000));
        QDBusPendingCall poke = pokeLater(service, "/play " + writeFile("c", "c\r\n") + " 0");
        QTRY_VERIFY_WITH_TIMEOUT(poke.isFinished(), 10000);
        QVERIFY(poke.isError());
        QVERIFY2(relay.output().contains("\\x1b]0;owned\\x07\\nforged"),
                 relay.output().constData());
        QVERIFY(!relay.output().contains('\x1b'));
        QVERIFY(!relay.output().contains("\nforged"));
        bus.unregisterService(u"org.hexchat.service"_s);
        bus.unregisterObject(u"/org/hexchat/Remote"_s);
    }
};

QTEST_GUILESS_MAIN(HexchatPlayTest)
#include "HexchatPlayTest.moc"
