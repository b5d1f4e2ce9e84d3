#include <sstream>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "ModalDialog.h"
#include "settings/Settings.h"
#include "ui/Forms.h"
#include "widgets/browser/DirectoryList.h"

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace vellaro {

// What QCOMPARE shows of values that differ.
char* toString(const SetupValues& values) {
    std::ostringstream text;
    text << values;
    return qstrdup(text.str().c_str());
}

} // namespace vellaro

namespace {

// The main window with its dialogs; "Setup" opens the setup dialog.
struct Configuring : MainWindow {
    TfrmPrincipal& form;
    TdlgSetup& dialog;
    std::string home = fs::canonical(dir.path()).string();

    Configuring() : form(start()), dialog(*dlgSetup) {}

    // Clicks "Setup" and runs action, which must close the dialog, in it.
    void setup(const std::function<void()>& action) {
        WhenShown shown(dialog, action);
        QTest::mouseClick(form.pbConfig, Qt::LeftButton);
        QVERIFY(shown.shown);
        QVERIFY(!dialog.isVisible());
    }
    // The control with the keyboard focus once the dialog is the active
    // window, as a window manager makes it.
    QWidget* activeFocus() {
        QApplication::setActiveWindow(&dialog);
        QTest::qWait(10);
        return QApplication::focusWidget();
    }
    void enter(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClicks(field, text);
    }
};

} // namespace

class SetupDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitApplication(); }

    void showsTheSettings() {
        Configuring c;
        InitialDir = "/pics/";
        DDEServ = "irc";
        Grid = true;
        AlertOW = false;
        SmartSel = true;
        SetupValues shown;
        c.setup([&] {
            shown = c.dialog.values();
            QTest::mouseClick(c.dialog.pbCancela, Qt::LeftButton);
        });
        QCOMPARE(shown, (SetupValues{"/pics/", "irc", true, false, true}));
    }

    // OK with a directory that does not exist keeps the dialog open, with
    // the field focused, and stores nothing.
    void refusesAMissingDirectory_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("missing") << "/no/such/dir";
        QTest::newRow("empty") << "";
        QTest::newRow("a file") << "VELLRO.INI";
    }

    void refusesAMissingDirectory() {
        QFETCH(QString, typed);
        Configuring c;
        WriteFileBytes(c.dir.file("VELLRO.INI"), "");
        const SetupValues before = CurrentSetup();
        bool stayedOpen = false;
        QWidget* focused = nullptr;
        c.setup([&] {
            c.enter(c.dialog.dfDDE, QStringLiteral("other"));
            c.dialog.dfInitialDir->setText(typed);
            QTest::mouseClick(c.dialog.pbOK, Qt::LeftButton);
            stayedOpen = c.dialog.isVisible();
            focused = c.dialog.focusWidget();
            QTest::mouseClick(c.dialog.pbCancela, Qt::LeftButton);
        });
        QVERIFY(stayedOpen);
        QCOMPARE(focused, c.dialog.dfInitialDir);
        QCOMPARE(c.boxes.shown.size(), 1u);
        QCOMPARE(c.boxes.shown[0].title, QStringLiteral("Error"));
        QCOMPARE(c.boxes.shown[0].icon, QMessageBox::NoIcon);
        QCOMPARE(c.boxes.shown[0].text, QStringLiteral("You must enter an existing directory."));
        QCOMPARE(CurrentSetup(), before);
    }

    // OK (or Enter) stores every value, the directory ending in one "/".
    void storesOnOk_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("no slash") << "~"
                                  << "~/" << false;
        QTest::newRow("two slashes") << "~//"
                                     << "~/" << true;
        QTest::newRow("root") << "/"
                              << "/" << false;
    }

    void storesOnOk() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, byEnter);
        Configuring c;
        const QString home = QString::fromStdString(c.home);
        typed.replace(u'~', home);
        stored.replace(u'~', home);
        Grid = false;
        AlertOW = true;
        SmartSel = true;
        c.setup([&] {
            c.enter(c.dialog.dfInitialDir, typed);
            c.enter(c.dialog.dfDDE, QString(35, QLatin1Char('s')));
            QTest::mouseClick(c.dialog.cbGrid, Qt::LeftButton);
            QTest::mouseClick(c.dialog.cbOverwrite, Qt::LeftButton);
            QTest::mouseClick(c.dialog.cbSmart, Qt::LeftButton);
            if (byEnter)
                QTest::keyClick(c.dialog.dfDDE, Qt::Key_Return);
            else
                QTest::mouseClick(c.dialog.pbOK, Qt::LeftButton);
        });
        QCOMPARE(CurrentSetup(),
                 (SetupValues{stored.toStdString(), std::string(30, 's'), true, false, false}));
        // The browser moves there at the next start, not now.
        QCOMPARE(c.form.lbDirs->directory(), c.home);
        QVERIFY(c.boxes.shown.empty());
    }

    // The service name is Windows-1252 text, as the settings file holds it: a
    // name read from the file goes back into it byte for byte through Setup
    // and OK.
    void serviceNameKeepsItsBytes() {
        MainWindow w;
        WriteFileBytes(w.dir.file("VELLRO.INI"), "[Vellaro Setup]\r\nDDEServ=caf\xe9\r\n");
        w.start();
        QString shown;
        WhenShown dialog(*dlgSetup, [&] {
            shown = dlgSetup->dfDDE->text();
            QTest::mouseClick(dlgSetup->pbOK, Qt::LeftButton);
        });
        QTest::mouseClick(w.form->pbConfig, Qt::LeftButton);
        QVERIFY(dialog.shown);
        QCOMPARE(shown, QString::fromUtf8("caf\u00e9"));
        QCOMPARE(DDEServ, "caf\xe9");
        w.form.reset();
        QVERIFY(ReadFileBytes(w.dir.file("VELLRO.INI")).find("DDEServ=caf\xe9\r\n") !=
                std::string::npos);
    }

    // A relative directory means the one below the browser's directory at
    // the time of OK, and is stored so, whatever the next start's directory.
    void relativeDirectoryIsStoredWhole() {
        Configuring c;
        fs::create_directories(c.home + "/pics/sub");
        c.form.lbDirs->showDirectory(c.home + "/pics");
        c.setup([&] {
            c.enter(c.dialog.dfInitialDir, QStringLiteral("sub"));
            QTest::mouseClick(c.dialog.pbOK, Qt::LeftButton);
        });
        QCOMPARE(InitialDir, c.home + "/pics/sub/");
        QVERIFY(c.boxes.shown.empty());
    }

    // A directory whose name is not valid UTF-8 keeps its bytes through
    // Setup and OK, though it shows with a replacement character.
    void directoryKeepsItsBytes() {
        Configuring c;
        const std::string odd = c.home + "/caf\xe9";
        fs::create_directory(odd);
        InitialDir = odd + "/";
        c.setup([&] {
            QTest::mouseClick(c.dialog.pbOK, Qt::LeftButton);
            if (c.dialog.isVisible())
                c.dialog.reject();
        });
        QVERIFY(c.boxes.shown.empty());
        QCOMPARE(InitialDir, odd + "/");
    }

    // Its capacity counts characters, whatever they are.
    void serviceNameOfThirtyCharacters() {
        Configuring c;
        c.setup([&] {
            c.dialog.dfDDE->setText(QString(31, QChar(0xE9)));
            QTest::mouseClick(c.dialog.pbOK, Qt::LeftButton);
        });
        QCOMPARE(DDEServ, std::string(30, '\xe9'));
    }

    void emptyServiceNameIsAccepted() {
        Configuring c;
        c.setup([&] {
            c.dialog.dfDDE->clear();
            QTest::mouseClick(c.dialog.pbOK, Qt::LeftButton);
        });
        QCOMPARE(DDEServ, "");
    }

    // However the dialog is cancelled, nothing is stored, and the next time
    // it shows the settings again, not what was typed.
    void cancel_data() { AddCancelRows(); }

    void cancel() {
        QFETCH(QString, how);
        Configuring c;
        const SetupValues before = CurrentSetup();
        bool closed = false;
        c.setup([&] {
            c.enter(c.dialog.dfInitialDir, QStringLiteral("/"));
            c.enter(c.dialog.dfDDE, QStringLiteral("other"));
            QTest::mouseClick(c.dialog.cbGrid, Qt::LeftButton);
            closed = CancelDialog(c.dialog, c.dialog.pbCancela, c.dialog.dfDDE, how);
        });
        QVERIFY(closed);
        QCOMPARE(CurrentSetup(), before);
        SetupValues shownAgain;
        c.setup([&] {
            shownAgain = c.dialog.values();
            c.dialog.reject();
        });
        QCOMPARE(shownAgain, before);
    }

    // Switching the lattice on or off redraws the picture at once; OK with
    // Grid as it was does not redraw it.
    void gridRedraw_data() {
        QTest::addColumn<bool>("toggle");
        QTest::newRow("toggled") << true;
        QTest::newRow("unchanged") << false;
    }

    void gridRedraw() {
        QFETCH(bool, toggle);
        Configuring c;
        Grid = false;
        SetCell(0, 0, 0, 4, ' ');
        c.form.dg1->invalidateGrid();
        PaintSpy grid(c.gridView());
        grid.paintedWhole();
        c.setup([&] {
            if (toggle)
                QTest::mouseClick(c.dialog.cbGrid, Qt::LeftButton);
            QTest::mouseClick(c.dialog.pbOK, Qt::LeftButton);
        });
        QCOMPARE(Grid, toggle);
        QCOMPARE(grid.paintedWhole(), toggle);
        const QRgb window = c.form.dg1->palette().color(QPalette::Base).rgb() & 0xFFFFFF;
        QCOMPARE(c.shownPixel(0, 0, 7, 5), toggle ? window : QRgb(Palette[4]));
        QCOMPARE(c.shownPixel(0, 0, 3, 5), QRgb(Palette[4]));
    }

    // The first time the focus is in the directory field; later it is where
    // it was when the dialog last closed.
    void focus() {
        Configuring c;
        QWidget* first = nullptr;
        QWidget* second = nullptr;
        c.setup([&] {
            first = c.activeFocus();
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            c.dialog.reject();
        });
        c.setup([&] {
            second = c.activeFocus();
            c.dialog.reject();
        });
        QCOMPARE(first, c.dialog.dfInitialDir);
        QCOMPARE(second, c.dialog.cbSmart);
    }
};

QTEST_MAIN(SetupDialogTest)
#include "SetupDialogTest.moc"
