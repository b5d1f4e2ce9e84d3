/*
 * Checks which directory the file browser shows when the main window starts, and how it copes with
 * one that is missing or cannot exist. StartingIn prepares a start directory and its settings
 * file; start() then opens the window, and the tests compare the browser's lists, the process's
 * current directory and the message boxes shown. Two further tests drive WidgetFileBrowser
 * directly on a bare DirectoryList. The current directory belongs to the whole process, so a test
 * that changes it affects what runs later.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "platform/DirectoryEntries.h"
#include "platform/IoError.h"
#include "settings/Settings.h"
#include "support/ListTexts.h"
#include "ui/Forms.h"
#include "ui/WidgetFileBrowser.h"
#include "widgets/browser/DirectoryList.h"
#include "widgets/browser/FileList.h"

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace {

// A start directory holding b.txt and a folder pics with a.txt, whose
// settings file names the initial directory; a leading "~" in it stands for
// the start directory.
struct StartingIn : MainWindow {
    // Made canonical because the tests compare it as text with the paths the program reports,
    // which would differ if the temporary path held a link. It is declared before pics, whose
    // initial value uses it.
    std::string home = fs::canonical(dir.path()).string();
    std::string pics = home + "/pics";

    explicit StartingIn(std::string initialDir) {
        fs::create_directory(pics);
        WriteFileBytes(pics + "/a.txt", "A");
        WriteFileBytes(dir.file("b.txt"), "B");
        // "~/pics" becomes the full path of pics; "pics" and "/no/such/dir" go into the settings
        // unchanged.
        if (initialDir.starts_with('~'))
            initialDir.replace(0, 1, home);
        WriteFileBytes(dir.file("VELLRO.INI"), "[Vellaro Setup]\nInitialDir=" + initialDir + "\n");
    }
};

} // namespace

class BrowserStartTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitApplication(); }

    void adapterHasNoDriveLetters() {
        DirectoryList list;
        WidgetFileBrowser browser(list);
        try {
            browser.selectDrive('D');
            QFAIL("no IoError");
        } catch (const IoError& error) {
            QCOMPARE(error.what(), "No such device");
        }
    }

    void adapterShowsADirectory() {
        TempDir other;
        const std::string two = fs::canonical(other.path()).string();
        const std::string before = CurrentDirectory();
        // Runs even when a failed check returns early, and before other is destroyed, so the
        // process is not left inside a removed directory. The error_code form keeps it from
        // throwing.
        const ScopeExit back([&] {
            std::error_code ignored;
            fs::current_path(before, ignored);
        });
        DirectoryList list;
        WidgetFileBrowser browser(list);
        browser.showDirectory(two);
        QCOMPARE(list.directory(), two);
        QCOMPARE(CurrentDirectory(), two);
        // A failed change must leave the current directory where it was.
        QVERIFY_THROWS_EXCEPTION(IoError, browser.showDirectory(two + "-gone"));
        QCOMPARE(CurrentDirectory(), two);
    }

    // The browser opens on the initial directory, which becomes the current
    // one; the start directory stays where the program started.
    void initialDirectoryShown_data() {
        // Three spellings of one directory: all must end as s.pics, without the trailing slash.
        QTest::addColumn<QString>("initialDir");
        QTest::newRow("absolute") << "~/pics";
        QTest::newRow("trailing slash") << "~/pics/";
        QTest::newRow("relative to the start") << "pics";
    }

    void initialDirectoryShown() {
        QFETCH(QString, initialDir);
        StartingIn s(initialDir.toStdString());
        TfrmPrincipal& form = s.start();
        QCOMPARE(form.lbDirs->directory(), s.pics);
        QCOMPARE(CurrentDirectory(), s.pics);
        QCOMPARE(ListTexts(*form.lbArqs), QStringList{QStringLiteral("a.txt")});
        QCOMPARE(StartDir, s.home);
        QVERIFY(s.boxes.shown.empty());
    }

    void missingInitialDirectoryLeavesTheBrowser() {
        StartingIn s("/no/such/dir");
        TfrmPrincipal& form = s.start();
        QCOMPARE(form.lbDirs->directory(), s.home);
        // The start directory also holds VELLRO.INI, so the check asks for b.txt and does not fix
        // the whole list.
        QVERIFY(ListTexts(*form.lbArqs).contains(QLatin1String("b.txt")));
        QVERIFY(s.boxes.shown.empty());
        QCOMPARE(form.dg1->currentCell(), QPoint(200, 100));
    }

    // A drive letter from another system: the error is shown, the steps
    // after the browser's are skipped, and the window works all the same.
    void driveLetter() {
        StartingIn s("Q:/PICS/");
        TfrmPrincipal& form = s.start();
        QCOMPARE(s.boxes.shown.size(), 1u);
        QCOMPARE(s.boxes.shown[0].title, QStringLiteral("Vellaro"));
        QCOMPARE(s.boxes.shown[0].icon, QMessageBox::Critical);
        QCOMPARE(s.boxes.shown[0].text, QStringLiteral("No such device."));
        // The title and the delay stay empty because the steps that fill them were skipped.
        QCOMPARE(form.pnTitulo->text(), QString());
        QCOMPARE(form.dfDelay->text(), QString());
        QVERIFY(form.pbUndo->isEnabled());

        form.lbDirs->showDirectory(s.pics);
        // a.txt is the only file in pics, so it is item 0. The click goes to the viewport, whose
        // coordinates visualItemRect uses.
        QTest::mouseClick(form.lbArqs->viewport(), Qt::LeftButton, {},
                          form.lbArqs->visualItemRect(form.lbArqs->item(0)).center());
        QCOMPARE(Picture[0][0], Cell(0, 15, 'A'));
        // Still the one box from the start: browsing and loading added no error.
        QCOMPARE(s.boxes.shown.size(), 1u);
    }
};

QTEST_MAIN(BrowserStartTest)
#include "BrowserStartTest.moc"
