#include <csignal>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "RunAsUser.h"
#include "platform/IoError.h"
#include "settings/Settings.h"
#include "ui/Forms.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

bool allCleared() {
    for (int col = 0; col < PictureCols; ++col)
        for (int row = 0; row < PictureRows; ++row)
            if (!(Picture[col][row] == TCharCell{}))
                return false;
    return true;
}

// The keys and values of a settings file.
std::map<std::string, std::string> settingsIn(const std::string& path) {
    std::map<std::string, std::string> values;
    std::string text = ReadFileBytes(path);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (const auto eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return values;
}

} // namespace

class StartupExitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitApplication(); }

    void withoutIntro() {
        MainWindow w;
        // Left over from before: start-up clears the picture.
        SetCell(4, 4, 9, 11, 'q');
        TfrmPrincipal& form = w.start();
        QVERIFY(allCleared());
        QCOMPARE(form.dg1->currentCell(), QPoint(200, 100));
        QCOMPARE(form.dg1->anchorCell(), QPoint(200, 100));
        QVERIFY(!form.pbUndo->isEnabled());
        QCOMPARE(form.dfDelay->text(), QStringLiteral("1000"));
        QVERIFY(form.pnTitulo->text().startsWith(QStringLiteral("Vellaro 1.2")));
        QVERIFY(w.boxes.shown.empty());
        QCOMPARE(w.shownPixel(0, 0, 3, 3), QRgb(0xFFFFFF));
    }

    void withIntro() {
        MainWindow w;
        WriteFileBytes(w.dir.file("intro"), "\x03"
                                            "04,08Hi\n\x03"
                                            "00,01x");
        WriteFileBytes(w.dir.file("VELLRO.INI"), "[Vellaro Setup]\nDelay=250\n");
        TfrmPrincipal& form = w.start();
        QCOMPARE(Picture[0][0], Cell(9, 11, 'H'));
        QCOMPARE(Picture[1][0], Cell(9, 11, 'i'));
        QCOMPARE(Picture[0][1], Cell(15, 0, 'x'));
        QCOMPARE(Picture[2][0], TCharCell{});
        QCOMPARE(form.dfDelay->text(), QStringLiteral("250"));
        QCOMPARE(form.dg1->currentCell(), QPoint(200, 100));
        QCOMPARE(w.shownPixel(0, 0, 0, 0), QRgb(Palette[11]));
        QCOMPARE(w.shownPixel(0, 1, 0, 0), QRgb(Palette[0]));
        QVERIFY(w.boxes.shown.empty());
    }

    // An intro that cannot be read stops FormCreate at that step: the error
    // is shown by the default handler, the cursor is not hidden, and the
    // window works all the same.
    void unreadableIntro() {
        if (::geteuid() == 0) {
            // Root reads any file: the case runs again as an ordinary user.
            QCOMPARE(RunTestAsUser("unreadableIntro"), 0);
            return;
        }
        MainWindow w;
        WriteFileBytes(w.dir.file("intro"), "x");
        QCOMPARE(::chmod(w.dir.file("intro").c_str(), 0), 0);
        TfrmPrincipal& form = w.start();
        QCOMPARE(w.boxes.shown.size(), 1u);
        const ShownBox& box = w.boxes.shown[0];
        QCOMPARE(box.title, QStringLiteral("Vellaro"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.text, QStringLiteral("Permission denied."));
        // The steps before it ran, the one after it did not.
        QCOMPARE(form.dfDelay->text(), QStringLiteral("1000"));
        QVERIFY(!form.pbUndo->isEnabled());
        QVERIFY(allCleared());
        QCOMPARE(form.dg1->currentCell(), QPoint(0, 0));
        w.clickCell(3, 2);
        QTest::keyClicks(form.dg1, QStringLiteral("ok"));
        QCOMPARE(Picture[3][2], Cell(0, 15, 'o'));
        QCOMPARE(Picture[4][2], Cell(0, 15, 'k'));
    }

    // The settings are written when the window goes, with their defaults
    // when there was no settings file.
    void settingsWrittenAtExit() {
        MainWindow w;
        w.start();
        QVERIFY(!std::filesystem::exists(w.dir.file("VELLRO.INI")));
        w.form.reset();
        const auto values = settingsIn(w.dir.file("VELLRO.INI"));
        const std::map<std::string, std::string> expected = {
            {"InitialDir", std::filesystem::canonical(w.dir.path()).string()},
            {"Grid", "0"},
            {"AlertOW", "1"},
            {"Delay", "1000"},
            {"DDEServ", "mIRC"},
            {"SmartSel", "1"},
        };
        QCOMPARE(values, expected);
        QVERIFY(w.boxes.shown.empty());
    }

    void settingsThatCannotBeWritten() {
        MainWindow w;
        std::filesystem::create_directory(w.dir.file("VELLRO.INI"));
        w.start();
        w.form.reset();
        QCOMPARE(w.boxes.shown.size(), 1u);
        QCOMPARE(w.boxes.shown[0].title, QStringLiteral("Vellaro"));
        QCOMPARE(w.boxes.shown[0].icon, QMessageBox::Critical);
        const QString path =
            QString::fromStdString(std::filesystem::canonical(w.dir.path()).string());
        QCOMPARE(w.boxes.shown[0].text,
                 QLatin1String("Unable to write to ") + path + QLatin1String("/VELLRO.INI."));
    }

    // Under a file-size limit, with SIGXFSZ as a shell leaves it, a save past
    // the limit fails with its error and the program lives on, its picture
    // and settings with it.
    void fileSizeLimitFailsTheSave() {
        TempDir dir;
        std::fflush(nullptr);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{10, 10};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(2);
            InitApplication();
            StartDir = dir.path();
            try {
                SaveSettings();
            } catch (const IoError&) {
                ::_exit(0);
            }
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status), "killed by a signal");
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(!std::filesystem::exists(dir.file("VELLRO.INI")));
    }

    // Exit deletes the play file and closes the window; closing the window
    // otherwise leaves the file.
    void exitDeletesThePlayFile() {
        MainWindow w;
        TfrmPrincipal& form = w.start();
        WriteFileBytes(w.dir.file("~vellro.tmp"), "x");
        QCOMPARE(PlayFileName(),
                 std::filesystem::canonical(w.dir.path()).string() + "/~vellro.tmp");
        form.close();
        QVERIFY(std::filesystem::exists(w.dir.file("~vellro.tmp")));
        form.show();
        QTest::mouseClick(form.pbExit, Qt::LeftButton);
        QVERIFY(!std::filesystem::exists(w.dir.file("~vellro.tmp")));
        QVERIFY(!form.isVisible());
        // Without a play file Exit closes all the same.
        form.show();
        QTest::mouseClick(form.pbExit, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QVERIFY(w.boxes.shown.empty());
    }

    // Started in a directory that was removed there is no start directory,
    // and Exit deletes nothing: least of all a "/~vellro.tmp". Last, as
    // exitDeletesThePlayFile, since Exit ends every event loop to come.
    void exitWithoutStartDirectoryDeletesNothing() {
        const bool usable = ::access("/", W_OK) == 0 && !std::filesystem::exists("/~vellro.tmp");
        if (!usable)
            QSKIP("/ is not writable, or holds ~vellro.tmp already");
        MainWindow w;
        std::filesystem::create_directory(w.dir.file("gone"));
        std::filesystem::current_path(w.dir.file("gone"));
        std::filesystem::remove(w.dir.file("gone"));
        TfrmPrincipal& form = w.start();
        QVERIFY(StartDir.empty());
        WriteFileBytes("/~vellro.tmp", "not ours");
        QTest::mouseClick(form.pbExit, Qt::LeftButton);
        const bool kept = std::filesystem::exists("/~vellro.tmp");
        ::unlink("/~vellro.tmp");
        QVERIFY(!form.isVisible());
        QVERIFY(kept);
    }
};

QTEST_MAIN(StartupExitTest)
#include "StartupExitTest.moc"
