// "Play !" in the editor, through vellaro-relay, into a channel of a real IRC
// server, as a member of the channel sees it.

#include <QLineEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "oracle/IrcReader.h"
#include "picture/Palette.h"
#include "platform/Cp1252.h"
#include "relay/harness/IrcServer.h"
#include "relay/harness/IrcTestClient.h"
#include "relay/harness/RelayProcess.h"
#include "ui/Forms.h"
#include "widgets/ColorChooser.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

// The waits for "joined #art" in both cases spell this name out again, so the two must change
// together.
const QByteArray Channel = "#art";
const QByteArray Nick = "painter";

// Row row of the picture from column left to right, as a reader should see
// it: colour text starts every line black on white.
std::vector<ShownChar> pictureRow(int row, int left, int right) {
    std::vector<ShownChar> shown;
    // Both ends count: columns 0 to 5 give six characters. The picture is indexed by column first,
    // then row.
    for (int col = left; col <= right; ++col) {
        const TCharCell& cell = Picture[col][row];
        shown.push_back(ShownChar{Cp1252ToUnicode(cell.Ch), PaletteToIrc(cell.Fore),
                                  PaletteToIrc(cell.Back), 0});
    }
    return shown;
}

// What a reader sees of a message, with its default colours taken as the
// black on white that the lines start in.
std::vector<ShownChar> seen(const QByteArray& text) {
    std::vector<ShownChar> shown = ReadIrcText(text.toStdString());
    for (ShownChar& ch : shown) {
        // A negative colour means the message set none at that character. Without this step such
        // characters would differ from pictureRow, which gives a colour for every cell.
        if (ch.fore < 0)
            ch.fore = PaletteToIrc(0);
        if (ch.back < 0)
            ch.back = PaletteToIrc(15);
    }
    return shown;
}

} // namespace

class PlayRelayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        InitApplication();
        // A failure here makes Qt Test skip the cases below, which both start a server.
        QVERIFY2(!NgircdPath().isEmpty(), "ngircd is not installed");
    }

    void pictureArrivesInTheChannelInColour() {
        // Locals go in reverse order, so the window, relay and listener are gone before the server
        // they use.
        IrcServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        IrcTestClient listener;
        // The listener joins before anything is played, since an IRC server doesn't repeat earlier
        // messages to those who join later.
        QVERIFY(listener.join(server.port(), "watcher", Channel));
        RelayProcess relay(
            {QStringLiteral("--server"), QStringLiteral("127.0.0.1:%1").arg(server.port()),
             QStringLiteral("--nick"), QLatin1String(Nick), QStringLiteral("--channel"),
             QLatin1String(Channel), QStringLiteral("--service"), QStringLiteral("vtEditor")});
        QVERIFY2(relay.waitForOutput("joined #art", 10000), relay.output().constData());

        MainWindow w;
        // The service must equal the relay's --service argument, and the file must be there before
        // start() for the window to take it up.
        WriteFileBytes(w.dir.file("VELLRO.INI"), "[Vellaro Setup]\nDDEServ=vtEditor\n");
        TfrmPrincipal& form = w.start();
        const auto choose = [&](int fore, int back) {
            QTest::mouseClick(form.cg1, Qt::LeftButton, {}, form.cg1->swatchRect(fore).center());
            QTest::mouseClick(form.cg1, Qt::RightButton, {}, form.cg1->swatchRect(back).center());
        };
        // Every row ends in a character, since the server drops the spaces
        // that end a message.
        choose(9, 1);
        // Each row is placed to end in column 5: "Play!" fills 1 to 5, the next row 0 to 5, and
        // "1,2" 3 to 5. That is why the comparison below covers columns 0 to 5.
        w.clickCell(1, 0);
        QTest::keyClicks(form.dg1, QStringLiteral("Play!"));
        choose(0, 15);
        w.clickCell(0, 1);
        QTest::keyClicks(form.dg1, QStringLiteral("caf"));
        QTest::sendKeyEvent(QTest::Click, form.dg1, Qt::Key_Eacute, QString(u'\u00e9'), {});
        QTest::keyClicks(form.dg1, QStringLiteral("s!"));
        choose(14, 4);
        w.clickCell(3, 2);
        // Digits and a comma are also what an IRC colour code is written with, so this text, right
        // after a colour change, shows whether the code swallows any of it.
        QTest::keyClicks(form.dg1, QStringLiteral("1,2"));
        form.dfDelay->clear();
        QTest::keyClicks(form.dfDelay, QStringLiteral("300"));

        QTest::mouseClick(form.pbPlay, Qt::LeftButton);
        QCOMPARE(w.boxes.shown.size(), 0u);

        QVERIFY(listener.waitFor([&] { return listener.messagesFrom(Nick).size() >= 3; }, 20000));
        QVERIFY(relay.waitForOutput("playing line 3 of 3", 5000));
        // The condition never holds, so this takes in messages for the full 500 ms; a fourth line
        // would then fail the count below.
        listener.waitFor([] { return false; }, 500); // nothing more comes
        const auto got = listener.messagesFrom(Nick);
        // QCOMPARE returns from the case on a mismatch, which keeps the indexing of got in range.
        QCOMPARE(got.size(), 3);
        for (int row = 0; row < 3; ++row) {
            const std::string difference =
                LookDifference(pictureRow(row, 0, 5), seen(got[row].text));
            QVERIFY2(difference.empty(),
                     qPrintable(QLatin1String(got[row].text.toHex(' ')) + QLatin1String(": ") +
                                QString::fromStdString(difference)));
        }
        // The expected rows come from the picture itself, so a wrongly stored character could
        // match on both sides. This checks column 3, after "caf", against a fixed code point.
        QCOMPARE(ReadIrcText(got[1].text.toStdString())[3].ch, char32_t(0xE9));
        // Only the lower bound is checked, with 30 of tolerance: a gap of 270 passes, 269 fails.
        for (int i = 1; i < 3; ++i)
            QVERIFY2(got[i].at - got[i - 1].at >= 300 - 30,
                     qPrintable(QString::number(got[i].at - got[i - 1].at)));
    }

    // The relay's refusal reaches the user in its own words, beneath the
    // message.
    void refusalSaysTheRelaysReason() {
        IrcServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        RelayProcess relay(
            {QStringLiteral("--server"), QStringLiteral("127.0.0.1:%1").arg(server.port()),
             QStringLiteral("--nick"), QLatin1String(Nick), QStringLiteral("--channel"),
             QLatin1String(Channel), QStringLiteral("--service"), QStringLiteral("vtRefusing")});
        QVERIFY2(relay.waitForOutput("joined #art", 10000), relay.output().constData());

        MainWindow w;
        WriteFileBytes(w.dir.file("VELLRO.INI"), "[Vellaro Setup]\nDDEServ=vtRefusing\n");
        TfrmPrincipal& form = w.start();
        w.clickCell(0, 0);
        QTest::keyClicks(form.dg1, QStringLiteral("x"));
        // The delay is what the relay objects to, and its text comes back quoted in the detail
        // compared below.
        form.dfDelay->setText(QStringLiteral("abc"));
        QTest::mouseClick(form.pbPlay, Qt::LeftButton);
        QCOMPARE(w.boxes.shown.size(), 1u);
        QCOMPARE(w.boxes.shown[0].text, QStringLiteral("Data not transfered."));
        QCOMPARE(
            w.boxes.shown[0].detail,
            QStringLiteral("Service \"vtRefusing\" refused it: DELAY \"abc\" is not a number"));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here for Q_OBJECT to
// link.
QTEST_MAIN(PlayRelayTest)
#include "PlayRelayTest.moc"
