#include <string>

#include <QColorSpace>
#include <QListWidget>
#include <QProcess>
#include <QScrollBar>

#include "MainWindowFixture.h"
#include "settings/Settings.h"
#include "ui/Forms.h"
#include "widgets/browser/FileList.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

// ANSI art of the kind people draw: the half and full blocks, the shades and
// letters between colour escapes (which the simplified reading shows as
// text), and every fourth row blank stretches in changing backgrounds, set
// by IRC colour codes; more rows and columns than the grid shows at once.
std::string ansiArt() {
    static constexpr char Marks[] = "\xdb\xdc\xdf\xb0\xb1\xb2 AZaz#";
    std::string art;
    for (int row = 0; row < 60; ++row) {
        if (row % 4 == 3) {
            // The grid fills blank cells side by side together.
            for (int col = 0; col < 80; col += 9) {
                const int back = (row + col) % 16;
                art += "\x03"
                       "00," +
                       std::string(back < 10 ? "0" : "") + std::to_string(back) + "         ";
            }
            art += "\r\n";
            continue;
        }
        for (int col = 0; col < 80; ++col) {
            if (col % 3 == 0)
                art += "\x1b[" + std::string(col % 2 ? "1;" : "0;") +
                       std::to_string(30 + (row + col) % 8) + ";" +
                       std::to_string(40 + (row / 2 + col / 3) % 8) + "m";
            art += Marks[(row * 7 + col) % (sizeof Marks - 1)];
        }
        art += "\r\n";
    }
    return art;
}

// Runs the converter in directory; true when it succeeded.
bool convert(const QString& directory, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(QStringLiteral(VELLARO_CONVERT), arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

class ConvertedImageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitApplication(); }

    // The converter's image of an ANSI art file is, pixel for pixel, what
    // the editor's grid shows of it with Grid off: the cells in view at the
    // top left and, scrolled, at the bottom right.
    void pngIsWhatTheGridShows() {
        MainWindow w;
        WriteFileBytes(w.dir.file("art.ans"), ansiArt());
        const QString directory = QString::fromStdString(w.dir.path());
        QVERIFY(convert(directory, {QStringLiteral("--area"), QStringLiteral("full"),
                                    QStringLiteral("art.ans"), QStringLiteral("art.png")}));
        QImage png =
            QImage(directory + QStringLiteral("/art.png")).convertToFormat(QImage::Format_RGB32);
        png.setColorSpace(QColorSpace()); // only the pixels count
        QCOMPARE(png.size(), QSize(PictureCols * CellWidth, PictureRows * CellHeight));

        Grid = false;
        TfrmPrincipal& form = w.start();
        const QList<QListWidgetItem*> found =
            form.lbArqs->findItems(QStringLiteral("art.ans"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QTest::mouseClick(form.lbArqs->viewport(), Qt::LeftButton, {},
                          form.lbArqs->visualItemRect(found.first()).center());

        for (const bool scrolled : {false, true}) {
            if (scrolled) {
                form.dg1->horizontalScrollBar()->setValue(
                    form.dg1->horizontalScrollBar()->maximum());
                form.dg1->verticalScrollBar()->setValue(form.dg1->verticalScrollBar()->maximum());
            }
            const QImage shown =
                w.gridView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const int cols = shown.width() / CellWidth, rows = shown.height() / CellHeight;
            QVERIFY(cols >= 20 && rows >= 10);
            const int left = form.dg1->leftCol(), top = form.dg1->topRow();
            QCOMPARE(left > 0, scrolled);
            QCOMPARE(
                shown.copy(0, 0, cols * CellWidth, rows * CellHeight),
                png.copy(left * CellWidth, top * CellHeight, cols * CellWidth, rows * CellHeight));
        }
    }
};

QTEST_MAIN(ConvertedImageTest)
#include "ConvertedImageTest.moc"
