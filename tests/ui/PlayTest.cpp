#include <sys/stat.h>
#include <unistd.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "DdeServerProcess.h"
#include "MainWindowFixture.h"
#include "settings/Settings.h"
#include "ui/Forms.h"
#include "ui/unit3.h"

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace {

// A service name of its own for each case: a server that has just gone may
// still hold its bus name for a moment.
QString nextService() {
    static int count = 0;
    return QStringLiteral("vtPlay%1").arg(++count);
}

// The main window with a DDE server for its DDEServ, and what "Play !" shows.
struct Player : MainWindow {
    explicit Player(const char* mode, const char* topic = "command", const QString& refusal = {})
        : service(nextService()),
          server(service, QLatin1String(topic), QLatin1String(mode), refusal) {
        // The hourglass is over the button while a message of Play is up.
        boxes.whileShown = [this](const QMessageBox&) {
            cursorsAtBoxes.push_back(form->pbPlay->cursor().shape());
        };
    }

    // Starts the window, in subdir of the fresh directory when one is given.
    TfrmPrincipal& startServed(const std::string& subdir = {}) {
        if (!subdir.empty()) {
            fs::create_directory(dir.file(subdir));
            fs::current_path(dir.file(subdir));
        }
        TfrmPrincipal& started = start();
        DDEServ = service.toStdString();
        return started;
    }

    void press() const { QTest::mouseClick(form->pbPlay, Qt::LeftButton); }
    // Types text at a cell in the chooser's colours (black on white).
    void typeAt(int col, int row, const char* text) const {
        clickCell(col, row);
        QTest::keyClicks(form->dg1, QLatin1String(text));
    }
    // Where the play file is, as the editor names it, from dir on.
    std::string playFile(const std::string& subdir = {}) const {
        const std::string base = fs::canonical(dir.path()).string();
        return (subdir.empty() ? base : base + "/" + subdir) + "/~vellro.tmp";
    }
    bool cursorRestored() const {
        return !form->pbPlay->testAttribute(Qt::WA_SetCursor) &&
               form->pbPlay->cursor().shape() == Qt::ArrowCursor;
    }
    // The box texts shown so far.
    QStringList shownTexts() const {
        QStringList texts;
        for (const ShownBox& box : boxes.shown)
            texts.append(box.title + QLatin1String(": ") + box.text);
        return texts;
    }

    QString service;
    DdeServerProcess server;
    std::vector<Qt::CursorShape> cursorsAtBoxes;
};

QByteArray bytes(const std::string& text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The poke the server reports for a command text: the text and a zero byte.
QString commandPoke(const std::string& command) {
    return PokeLine(" ", bytes(command) + '\0');
}

// Removes the files a case made in the root directory, and tells whether the
// case may make them: "/" writable and neither file there already.
class RootDirectoryFiles {
public:
    RootDirectoryFiles() {
        usable_ = ::access("/", W_OK) == 0;
        for (const char* name : names_)
            usable_ = usable_ && !fs::exists(fs::symlink_status(name));
    }
    ~RootDirectoryFiles() {
        if (!usable_)
            return;
        for (const char* name : names_)
            ::unlink(name);
    }
    bool usable() const { return usable_; }

private:
    static constexpr const char* names_[] = {"/~vellro.tmp", "/VELLRO.INI"};
    bool usable_ = false;
};

// The selection dialog for the case, gone with it.
class SelectionDialog {
public:
    explicit SelectionDialog(QWidget* parent) : dialog_(parent) { dlgSelection = &dialog_; }
    ~SelectionDialog() { dlgSelection = nullptr; }

private:
    TdlgSelection dialog_;
};

} // namespace

class PlayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitApplication(); }

    // Nothing serves the default service "mIRC" on this bus.
    void withoutServer() {
        MainWindow w;
        std::vector<Qt::CursorShape> cursors;
        w.boxes.whileShown = [&](const QMessageBox&) {
            cursors.push_back(w.form->pbPlay->cursor().shape());
        };
        TfrmPrincipal& form = w.start();
        QCOMPARE(DDEServ.str(), std::string("mIRC"));
        w.clickCell(4, 3);
        QTest::mouseClick(form.pbPlay, Qt::LeftButton);

        QCOMPARE(w.boxes.shown.size(), 1u);
        QCOMPARE(w.boxes.shown[0].title, QStringLiteral("Error"));
        QCOMPARE(w.boxes.shown[0].text, QStringLiteral("DDE link to mIRC service not opened."));
        QCOMPARE(w.boxes.shown[0].icon, QMessageBox::NoIcon);
        QCOMPARE(cursors, std::vector{Qt::WaitCursor});
        QVERIFY(!form.DdeClientConv1.isOpen());
        QCOMPARE(form.DdeClientConv1.ddeService(), std::string("mIRC"));
        QCOMPARE(form.DdeClientConv1.ddeTopic(), std::string("command"));
        QVERIFY(!form.pbPlay->testAttribute(Qt::WA_SetCursor));
        // The file is written only once the link is open.
        QVERIFY(!fs::exists(w.dir.file("~vellro.tmp")));
        QCOMPARE(form.dg1->currentCell(), QPoint(200, 100));
    }

    void acknowledged_data() {
        QTest::addColumn<QByteArray>("settingsDelay"); // empty: no settings file
        QTest::addColumn<QString>("typed");            // null: the field left alone
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("subdir");

        QTest::newRow("default delay")
            << QByteArray() << QString() << QByteArray("1000") << QByteArray();
        QTest::newRow("250 typed")
            << QByteArray() << QStringLiteral("250") << QByteArray("250") << QByteArray();
        QTest::newRow("empty field")
            << QByteArray() << QStringLiteral("") << QByteArray() << QByteArray();
        QTest::newRow("12 characters typed") << QByteArray() << QStringLiteral("123456789012")
                                             << QByteArray("1234567890") << QByteArray();
        QTest::newRow("code page characters") << QByteArray() << QString::fromUtf8("5\u20ac\u00e9")
                                              << QByteArray("5\x80\xe9") << QByteArray();
        QTest::newRow("code page byte from the settings")
            << QByteArray("25\xe9") << QString() << QByteArray("25\xe9") << QByteArray();
        // Far beyond 100 characters of command text: sent whole.
        QTest::newRow("long start directory")
            << QByteArray() << QString() << QByteArray("1000") << QByteArray(120, 'd');
        QTest::newRow("start directory in the code page")
            << QByteArray() << QStringLiteral("7") << QByteArray("7")
            << QByteArray("Caf\xe9 \x93x\x94");
    }

    // The command text and the play file, and the link closed afterwards.
    void acknowledged() {
        QFETCH(QByteArray, settingsDelay);
        QFETCH(QString, typed);
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, subdir);
        Player p("ack");
        QVERIFY2(p.server.ready(), qPrintable(p.server.firstLine()));
        const std::string where = subdir.toStdString();
        if (!settingsDelay.isEmpty()) {
            fs::create_directory(p.dir.file(where));
            WriteFileBytes(p.dir.file(where + "/VELLRO.INI"),
                           "[Vellaro Setup]\nDelay=" + settingsDelay.toStdString() + "\n");
        }
        TfrmPrincipal& form = p.startServed(where);
        p.typeAt(2, 1, "Hi");
        p.typeAt(3, 2, "x");
        if (!typed.isNull()) {
            form.dfDelay->clear();
            // Key clicks carry Latin-1 only; other text goes in as pasted.
            if (QString::fromLatin1(typed.toLatin1()) == typed)
                QTest::keyClicks(form.dfDelay, typed);
            else
                form.dfDelay->insert(typed);
        }
        p.press();

        QCOMPARE(p.shownTexts(), QStringList());
        const std::string path = p.playFile(where);
        QCOMPARE(p.server.nextPoke(), commandPoke("/play " + path + " " + sent.toStdString()));
        QCOMPARE(ReadFileBytes(path), std::string("Hi\r\n x\r\n"));
        QCOMPARE(Delay.str(), sent.toStdString());
        if (!typed.isNull())
            QCOMPARE(form.dfDelay->text(), typed);
        QVERIFY(!form.DdeClientConv1.isOpen());
        QVERIFY(!p.server.holdsConversation(1));
        QVERIFY(p.cursorRestored());
        QCOMPARE(form.dg1->currentCell(), QPoint(200, 100));
    }

    // What the code page lacks never reaches the field, typed or pasted, as
    // it never reaches the grid; a value from the settings shows from its
    // first character.
    void delayField() {
        MainWindow w;
        WriteFileBytes(w.dir.file("VELLRO.INI"), "[Vellaro Setup]\nDelay=1234567890\n");
        TfrmPrincipal& form = w.start();
        QCOMPARE(form.dfDelay->text(), QStringLiteral("1234567890"));
        QCOMPARE(form.dfDelay->cursorPosition(), 0);

        form.dfDelay->clear();
        for (const QChar ch : QString::fromUtf8("\u03a91\u4e2d2\u20ac"))
            QTest::sendKeyEvent(QTest::Click, form.dfDelay, Qt::Key_unknown, QString(ch), {});
        QCOMPARE(form.dfDelay->text(), QString::fromUtf8("12\u20ac"));
        QCOMPARE(Delay.str(), std::string("12\x80"));
        form.dfDelay->setCursorPosition(1);
        form.dfDelay->insert(QString::fromUtf8("\U0001F600x\u2713y"));
        QCOMPARE(form.dfDelay->text(), QString::fromUtf8("1xy2\u20ac"));
        QCOMPARE(form.dfDelay->cursorPosition(), 3);
        QCOMPARE(Delay.str(), std::string("1xy2\x80"));
    }

    void refused() {
        Player p("refuse");
        QVERIFY(p.server.ready());
        TfrmPrincipal& form = p.startServed();
        p.typeAt(0, 0, "a");
        p.press();
        QCOMPARE(p.shownTexts(), QStringList{QStringLiteral("Error: Data not transfered.")});
        QCOMPARE(p.cursorsAtBoxes, std::vector{Qt::WaitCursor});
        QCOMPARE(p.server.nextPoke(), commandPoke("/play " + p.playFile() + " 1000"));
        QCOMPARE(ReadFileBytes(p.playFile()), std::string("a\r\n"));
        QVERIFY(!form.DdeClientConv1.isOpen());
        QVERIFY(!p.server.holdsConversation(1));
        QVERIFY(p.cursorRestored());
    }

    // Beneath "DDE link to mIRC service not opened.", the service and why no
    // conversation was made.
    void linkFailureSaysWhy_data() {
        QTest::addColumn<QByteArray>("topic");   // the server's
        QTest::addColumn<QByteArray>("service"); // empty: the server's
        QTest::addColumn<bool>("hung");
        QTest::addColumn<QString>("detail"); // %1: the server's service
        QTest::newRow("no program serves it")
            << QByteArray("command") << QByteArray("vtNobody") << false
            << QStringLiteral("Service \"vtNobody\": no program serves it (start vellaro-relay, "
                              "see man vellaro-relay).");
        QTest::newRow("topic refused")
            << QByteArray("other") << QByteArray() << false
            << QStringLiteral(
                   "Service \"%1\" refused the conversation: Topic not offered: command");
        QTest::newRow("no answer")
            << QByteArray("command") << QByteArray() << true
            << QStringLiteral("Service \"%1\" did not answer in time (0.3 s).");
        QTest::newRow("control byte in the name")
            << QByteArray("command") << QByteArray("vt\x1b[2J") << false
            << QStringLiteral("Service \"vt\\x1b[2J\": no program can serve this name.");
    }

    void linkFailureSaysWhy() {
        QFETCH(QByteArray, topic);
        QFETCH(QByteArray, service);
        QFETCH(bool, hung);
        QFETCH(QString, detail);
        Player p("ack", topic.constData());
        QVERIFY(p.server.ready());
        TfrmPrincipal& form = p.startServed();
        if (!service.isEmpty())
            DDEServ = service.toStdString();
        if (hung)
            p.server.pause();
        form.DdeClientConv1.setConnectTimeout(300);
        p.press();
        QCOMPARE(p.shownTexts(),
                 QStringList{QStringLiteral("Error: DDE link to mIRC service not opened.")});
        QCOMPARE(p.boxes.shown[0].detail, service.isEmpty() ? detail.arg(p.service) : detail);
        QVERIFY(!fs::exists(p.dir.file("~vellro.tmp")));
    }

    // Beneath "Data not transfered.", the server's refusal in its own words,
    // made safe to show, or that it did not answer.
    void pokeFailureSaysWhy_data() {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("detail"); // %1: the service
        QTest::newRow("refused") << QByteArray("refuse")
                                 << QStringLiteral("DELAY \"abc\" is not a number")
                                 << QStringLiteral(
                                        "Service \"%1\" refused it: DELAY \"abc\" is not a number");
        QTest::newRow("control bytes escaped")
            << QByteArray("refuse") << QStringLiteral("not joined\x1b[31m to #art\r\n")
            << QStringLiteral("Service \"%1\" refused it: not joined\\x1b[31m to #art\\r\\n");
        QTest::newRow("long reason cut")
            << QByteArray("refuse") << QString(300, u'q')
            << QStringLiteral("Service \"%1\" refused it: ") + QString(200, u'q') + QChar(0x2026);
        QTest::newRow("no answer")
            << QByteArray("slow") << QString()
            << QStringLiteral("Service \"%1\" did not answer in time (0.3 s).");
    }

    void pokeFailureSaysWhy() {
        QFETCH(QByteArray, mode);
        QFETCH(QString, refusal);
        QFETCH(QString, detail);
        Player p(mode.constData(), "command", refusal);
        QVERIFY(p.server.ready());
        TfrmPrincipal& form = p.startServed();
        form.DdeClientConv1.setTimeout(300);
        p.press();
        QCOMPARE(p.shownTexts(), QStringList{QStringLiteral("Error: Data not transfered.")});
        QCOMPARE(p.boxes.shown[0].detail, detail.arg(p.service));
        QVERIFY(!form.DdeClientConv1.isOpen());
    }

    // The writer shows its own message; nothing is poked.
    void playFileCannotBeCreated() {
        Player p("ack");
        QVERIFY(p.server.ready());
        TfrmPrincipal& form = p.startServed();
        fs::create_directory(p.dir.file("~vellro.tmp"));
        p.press();
        QCOMPARE(p.shownTexts(),
                 QStringList{QStringLiteral("Error: File creation recused by Operating System.")});
        QCOMPARE(p.cursorsAtBoxes, std::vector{Qt::WaitCursor});
        QCOMPARE(p.server.nextPoke(500), QString());
        QVERIFY(!form.DdeClientConv1.isOpen());
        QVERIFY(!p.server.holdsConversation(1));
        QVERIFY(p.cursorRestored());
    }

    // A write that fails after the file was made reaches the default error
    // handler; the link is closed and the cursor restored before its box.
    void playFileFailsPartWay() {
        if (!fs::exists("/dev/full"))
            QSKIP("no /dev/full");
        Player p("ack");
        QVERIFY(p.server.ready());
        TfrmPrincipal& form = p.startServed();
        p.typeAt(0, 0, "full");
        fs::create_symlink("/dev/full", p.dir.file("~vellro.tmp"));
        p.press();
        QCOMPARE(p.shownTexts(), QStringList{QStringLiteral("Vellaro: No space left on device.")});
        QCOMPARE(p.boxes.shown[0].icon, QMessageBox::Critical);
        QCOMPARE(p.cursorsAtBoxes, std::vector{Qt::ArrowCursor});
        QVERIFY(!form.DdeClientConv1.isOpen());
        QVERIFY(!p.server.holdsConversation(1));
        QCOMPARE(p.server.nextPoke(500), QString());
        QVERIFY(p.cursorRestored());

        // The next Play works as ever.
        fs::remove(p.dir.file("~vellro.tmp"));
        p.press();
        QCOMPARE(p.boxes.shown.size(), 1u);
        QCOMPARE(p.server.nextPoke(), commandPoke("/play " + p.playFile() + " 1000"));
        QCOMPARE(ReadFileBytes(p.playFile()), std::string("full\r\n"));
    }

    // Started in a shared directory (sticky, open to all, as /tmp) where
    // another user left a link by the play file's name: Play refuses to
    // follow it, says why, and the file it leads to stays as it was.
    void playFileIsAnotherUsersLink() {
        if (::geteuid() != 0)
            QSKIP("a link of another user needs root to make");
        Player p("ack");
        QVERIFY(p.server.ready());
        TempDir elsewhere;
        const std::string victim = elsewhere.file("authorized_keys");
        WriteFileBytes(victim, "keys");
        QCOMPARE(::chmod(p.dir.path().c_str(), 01777), 0);
        fs::create_symlink(victim, p.dir.file("~vellro.tmp"));
        QCOMPARE(::lchown(p.dir.file("~vellro.tmp").c_str(), 4321, 4321), 0);
        p.startServed();
        p.typeAt(0, 0, "art");
        p.press();
        QCOMPARE(p.shownTexts(), QStringList{QStringLiteral(
                                     "Vellaro: a link of another user in a shared directory.")});
        QCOMPARE(p.server.nextPoke(500), QString());
        QCOMPARE(ReadFileBytes(victim), std::string("keys"));
        QVERIFY(p.cursorRestored());
    }

    // Started in "/", the play file is "//~vellro.tmp" in the file and in the
    // command text. The case writes /~vellro.tmp and /VELLRO.INI and removes
    // them again; it is skipped where it cannot do so without touching files
    // of others.
    void rootStartDirectory() {
        const RootDirectoryFiles rootFiles;
        if (!rootFiles.usable())
            QSKIP("/ is not writable, or holds ~vellro.tmp or VELLRO.INI already");
        Player p("ack");
        QVERIFY(p.server.ready());
        fs::current_path("/");
        TfrmPrincipal& form = p.startServed();
        QCOMPARE(StartDir, std::string("/"));
        ClearPicture();
        p.typeAt(1, 0, "root");
        p.press();
        QCOMPARE(p.shownTexts(), QStringList());
        QCOMPARE(PlayFileName(), std::string("//~vellro.tmp"));
        QCOMPARE(p.server.nextPoke(), commandPoke("/play //~vellro.tmp 1000"));
        QCOMPARE(ReadFileBytes("/~vellro.tmp"), std::string("root\r\n"));
        QVERIFY(!p.server.holdsConversation(1));
        QVERIFY(!form.DdeClientConv1.isOpen());
    }

    // Started in a directory that was removed there is no start directory:
    // Play refuses the play file as one that cannot be made.
    void removedStartDirectory() {
        // Takes away what a faulty Play would leave in "/".
        const RootDirectoryFiles rootFiles;
        Player p("ack");
        QVERIFY(p.server.ready());
        fs::create_directory(p.dir.file("gone"));
        fs::current_path(p.dir.file("gone"));
        fs::remove(p.dir.file("gone"));
        // The start-up shows a box of its own (no current directory) before
        // the window is there to look at, and the settings another as it goes.
        p.boxes.whileShown = nullptr;
        TfrmPrincipal& form = p.startServed();
        p.boxes.shown.clear();
        QVERIFY(StartDir.empty());
        SmartSel = true;
        p.press();
        QCOMPARE(p.shownTexts(),
                 QStringList{QStringLiteral("Error: File creation recused by Operating System.")});
        QCOMPARE(p.server.nextPoke(500), QString());
        QVERIFY(!form.DdeClientConv1.isOpen());
    }

    void blankPictureWithSmartSel() {
        Player p("ack");
        QVERIFY(p.server.ready());
        p.startServed();
        QVERIFY(SmartSel);
        WriteFileBytes(p.dir.file("~vellro.tmp"), "from an earlier play");
        p.press();
        QCOMPARE(p.shownTexts(), QStringList());
        QCOMPARE(ReadFileBytes(p.playFile()), std::string());
        QCOMPARE(p.server.nextPoke(), commandPoke("/play " + p.playFile() + " 1000"));
    }

    // Without Smart Sel the selection dialog asks first: Cancel stops before
    // anything is opened or written, OK plays the rectangle it holds.
    void selectionDialog() {
        Player p("ack");
        QVERIFY(p.server.ready());
        TfrmPrincipal& form = p.startServed();
        const SelectionDialog dialog(&form);
        SmartSel = false;
        p.typeAt(2, 1, "Hi");
        p.typeAt(3, 2, "x");
        SelectionRect = TCellRect{2, 1, 3, 1};

        struct Seen {
            bool shown = false;
            QPoint cursorCell;
            Qt::CursorShape buttonCursor = Qt::BlankCursor;
        };
        const auto answerWith = [&](int result, Seen& seen) {
            QTimer::singleShot(0, [&, result] {
                seen = {dlgSelection->isVisible(), form.dg1->currentCell(),
                        form.pbPlay->cursor().shape()};
                dlgSelection->done(result);
            });
        };

        Seen cancelled;
        answerWith(QDialog::Rejected, cancelled);
        p.press();
        QVERIFY(cancelled.shown);
        QCOMPARE(cancelled.cursorCell, QPoint(200, 100));
        QCOMPARE(cancelled.buttonCursor, Qt::ArrowCursor);
        QCOMPARE(p.shownTexts(), QStringList());
        QVERIFY(!fs::exists(p.dir.file("~vellro.tmp")));
        QCOMPARE(form.DdeClientConv1.ddeService(), std::string());
        QVERIFY(p.cursorRestored());

        Seen confirmed;
        answerWith(QDialog::Accepted, confirmed);
        p.press();
        QVERIFY(confirmed.shown);
        QCOMPARE(p.shownTexts(), QStringList());
        // The first poke the server saw: Cancel sent none.
        QCOMPARE(p.server.nextPoke(), commandPoke("/play " + p.playFile() + " 1000"));
        QCOMPARE(ReadFileBytes(p.playFile()), std::string("Hi\r\n"));
        QCOMPARE(SelectionRect, (TCellRect{2, 1, 3, 1}));
        QVERIFY(!p.server.holdsConversation(1));
        QVERIFY(p.cursorRestored());
    }
};

QTEST_MAIN(PlayTest)
#include "PlayTest.moc"
