// The picture kept before the editor drops it: each way of dropping it, and
// the pictures that are not kept.

#include "textfile/KeptPictures.h"

#include <csignal>
#include <sys/types.h>

#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include "MainWindowFixture.h"
#include "settings/Settings.h"
#include "textfile/ColorTextWriter.h"
#include "ui/Forms.h"
#include "widgets/ColorChooser.h"
#include "widgets/browser/FileList.h"

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace {

// The main window in a directory holding two pictures to pick.
struct Keeping : MainWindow {
    Keeping() {
        WriteFileBytes(dir.file("a.txt"), "from a\r\n");
        WriteFileBytes(dir.file("b.txt"), "from b\r\n");
        start();
        SmartSel = true;
    }

    std::string folder() const { return dir.file(KeptFolder); }
    std::vector<std::string> kept() const {
        return fs::exists(folder()) ? EntriesOf(folder()) : std::vector<std::string>{};
    }
    void pick(const char* name) const {
        const auto found = form->lbArqs->findItems(QLatin1String(name), Qt::MatchExactly);
        QTest::mouseClick(form->lbArqs->viewport(), Qt::LeftButton, {},
                          form->lbArqs->visualItemRect(found.first()).center());
    }

    // Runs the steps, then ends the window; what the picture was when drawn.
    std::string run(const QStringList& steps) {
        std::string drawn;
        for (const QString& step : steps) {
            if (step == QLatin1String("draw")) {
                clickCell(3, 3);
                QTest::keyClicks(form->dg1, QStringLiteral("kept"));
                drawn = EncodePictureText(Picture, TCellRect{0, 0, 79, 49});
            } else if (step == QLatin1String("pick a")) {
                pick("a.txt");
            } else if (step == QLatin1String("pick b")) {
                pick("b.txt");
            } else if (step == QLatin1String("new")) {
                QTest::mouseClick(form->pbNew, Qt::LeftButton);
            } else if (step == QLatin1String("navy")) {
                QTest::mouseClick(form->cg1, Qt::RightButton, {},
                                  form->cg1->swatchRect(4).center());
            } else if (step == QLatin1String("undo")) {
                QTest::mouseClick(form->pbUndo, Qt::LeftButton);
            } else if (step == QLatin1String("save")) {
                form->dfNome->setText(QStringLiteral("saved.txt"));
                QTest::mouseClick(form->pbGrava, Qt::LeftButton);
            } else if (step == QLatin1String("save part")) {
                SmartSel = false;
                SelectionRect = TCellRect{3, 3, 4, 3};
                WhenAccepted();
                form->dfNome->setText(QStringLiteral("part.txt"));
                QTest::mouseClick(form->pbGrava, Qt::LeftButton);
            } else if (step == QLatin1String("play")) {
                QTest::mouseClick(form->pbPlay, Qt::LeftButton);
            } else if (step == QLatin1String("close")) {
                form->close();
            } else {
                qFatal("unknown step %s", qPrintable(step));
            }
        }
        form.reset();
        return drawn;
    }

    // The selection dialog's OK at once, for the next time it shows.
    void WhenAccepted() const {
        QTimer::singleShot(0, [] { dlgSelection->accept(); });
    }
};

} // namespace

class KeptPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitApplication(); }

    void keeping_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("keeps"); // the picture drawn
        QTest::newRow("a file picked") << "draw,pick a" << true;
        QTest::newRow("Start New") << "draw,new" << true;
        QTest::newRow("the window closed") << "draw,close" << true;
        QTest::newRow("played is not saved") << "draw,play,close" << true;
        QTest::newRow("only a part saved") << "draw,save part,new" << true;
        QTest::newRow("saved") << "draw,save,close" << false;
        QTest::newRow("unchanged since loaded") << "pick a,pick b,close" << false;
        QTest::newRow("undone") << "draw,undo,close" << false;
        QTest::newRow("blank in a colour") << "navy,new,close" << false;
    }

    // Each way of dropping a changed picture keeps it once, whole; what is
    // unchanged since it was loaded, saved or started new, or blank, is not.
    void keeping() {
        QFETCH(QString, steps);
        QFETCH(bool, keeps);
        Keeping k;
        const std::string drawn = k.run(steps.split(u','));
        const std::vector<std::string> kept = k.kept();
        if (!keeps) {
            QCOMPARE(kept.size(), 0u);
            return;
        }
        QCOMPARE(kept.size(), 1u);
        QCOMPARE(ReadFileBytes(k.folder() + "/" + kept[0]), drawn);
    }

    void endingSignals_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    // SIGTERM and SIGHUP keep the picture, then end the editor as before: by
    // the signal, without writing the settings.
    void endingSignals() {
        QFETCH(int, signal);
        TempDir dir;
        QProcess child;
        child.setWorkingDirectory(QString::fromStdString(dir.path()));
        child.start(QStringLiteral(KEEP_ON_SIGNAL_CHILD), QStringList());
        QVERIFY(child.waitForReadyRead(10000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));
        QVERIFY(child.processId() > 0);
        ::kill(pid_t(child.processId()), signal);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), signal);
        QVERIFY(fs::is_directory(dir.file(KeptFolder)));
        const std::vector<std::string> kept = EntriesOf(dir.file(KeptFolder));
        QCOMPARE(kept.size(), 1u);
        const std::string blankRow = std::string(80, ' ') + "\r\n";
        QCOMPARE(ReadFileBytes(dir.file(KeptFolder) + "/" + kept[0]).substr(0, 3 * 82 + 4),
                 blankRow + blankRow + blankRow + "   k");
        QVERIFY(!fs::exists(dir.file("VELLRO.INI")));
    }

    // Exit keeps the picture as closing the window does. Last, since Exit
    // ends every event loop to come.
    void exitKeeps() {
        Keeping k;
        k.clickCell(3, 3);
        QTest::keyClicks(k.form->dg1, QStringLiteral("bye"));
        QTest::mouseClick(k.form->pbExit, Qt::LeftButton);
        k.form.reset();
        QCOMPARE(k.kept().size(), 1u);
    }
};

QTEST_MAIN(KeptPicturesTest)
#include "KeptPicturesTest.moc"
