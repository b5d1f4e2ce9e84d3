/*
 * Compares the PNG images that vellaro-convert writes with images drawn inside this process. A
 * test writes a text file, runs the converter on it, then reads the same file with ReadPictureText
 * into the global Picture and renders that with RenderPictureImage; both images must match pixel
 * for pixel. Other tests check only the image size or the failure messages. Since the reader and
 * FindContentBounds work on globals, the file must be read before the bounds are taken or the
 * picture is drawn.
 */
#include <cstdio>

#include <QColorSpace>
#include <QImage>
#include <QProcess>
#include <QTest>

#include "picture/Bounds.h"
#include "picture/Palette.h"
#include "picture/Picture.h"
#include "support/Restoring.h"
#include "support/TempDir.h"
#include "textfile/ColorTextReader.h"
#include "widgets/CellPainter.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

// Runs vellaro-convert; its exit code, its error output in stderr.
int convert(const QStringList& arguments, QString* stderrText = nullptr) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The converter must draw without any display of its own choosing.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(env);
    // The arguments go to the program as a list, with no shell between, so paths need no quoting.
    process.start(QStringLiteral(VELLARO_CONVERT), arguments);
    // Also false when the program could not be started, so -1 covers that as well as the timeout;
    // stderrText is then left as it was.
    if (!process.waitForFinished(60000))
        return -1;
    if (stderrText)
        *stderrText = QString::fromLocal8Bit(process.readAllStandardError());
    // A crash gives -1 too, and so cannot pass for the exit code 1 that failures() expects.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The pixels of a PNG file. The file tags its colours as sRGB, which they
// are; only the pixels are compared.
QImage pixelsOf(const std::string& path) {
    // QImage's comparison also looks at the format and the colour space, so both are brought to
    // one form here.
    QImage image = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    image.setColorSpace(QColorSpace());
    return image;
}

} // namespace

class ConvertPngTest : public QObject {
    Q_OBJECT

private slots:
    // The image shows the chosen area, 8 x 16 pixels a cell, exactly as the
    // grid's cell painter draws it without the lattice.
    void pngOfTheContent() {
        TempDir dir;
        // Row 0 is blank. Row 1 has A and e acute in columns 2 and 3, a space and w in 4 and 5;
        // row 2 has x in column 2. The content is thus columns 2 to 5, rows 1 to 2: 4 x 2 cells,
        // or 32 x 32 pixels.
        WriteFileBytes(dir.file("in.txt"), "\n  \x03"
                                           "04,08A\xe9\x03"
                                           "12,01 w\n  \x03"
                                           "00,06x");
        QCOMPARE(convert({QString::fromStdString(dir.file("in.txt")),
                          QString::fromStdString(dir.file("out.png"))}),
                 0);
        QImage image(QString::fromStdString(dir.file("out.png")));
        QCOMPARE(image.size(), QSize(4 * 8, 2 * 16));

        const SavedGlobals globals;
        ReadPictureText(dir.file("in.txt"));
        FindContentBounds();
        QCOMPARE(SelectionRect, (TCellRect{2, 1, 5, 2}));
        const QImage expected = RenderPictureImage(Picture, SelectionRect);
        QCOMPARE(pixelsOf(dir.file("out.png")), expected);

        // Backgrounds fill their cells; the letter is drawn in its colour.
        QCOMPARE(image.pixel(0, 0) & 0xFFFFFF, QRgb(Palette[11]));
        // The last pixel of the third cell, a space on IRC colour 1, which is palette entry 0: IRC
        // and palette numbers differ.
        QCOMPARE(image.pixel(2 * 8 + 7, 15) & 0xFFFFFF, QRgb(Palette[0]));
        QCOMPARE(image.pixel(0, 16) & 0xFFFFFF, QRgb(Palette[5]));
        // The cell right of the x lies inside the bounds but has no text in the file, so it shows
        // the white background.
        QCOMPARE(image.pixel(8, 16) & 0xFFFFFF, QRgb(Palette[15]));
        bool red = false;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                red = red || (image.pixel(x, y) & 0xFFFFFF) == QRgb(Palette[9]);
        QVERIFY(red);
    }

    // Every character that a file can put in a cell, in changing colours,
    // over the whole picture: pixel for pixel the grid's drawing.
    void everyCharacterAsTheGridDrawsIt() {
        TempDir dir;
        std::string text;
        for (int row = 0; row < PictureRows; ++row) {
            for (int col = 0; col < PictureCols; ++col) {
                // Runs through 32 to 255 over and over; the 4000 cells hold each of the 224 values
                // at least 17 times.
                const int ch = 32 + (row * PictureCols + col) % 224;
                // Room for \x03, five characters and the final null. Both numbers always have two
                // digits, or a digit drawn next would be read as part of the colour: cell 16 of
                // row 0 is 00,03 followed by the character "0".
                char code[8];
                std::snprintf(code, sizeof code, "\x03%02d,%02d", (row + col) % 16,
                              (row * 3 + col / 5) % 16);
                text += code;
                text += char(ch);
            }
            text += "\r\n";
        }
        WriteFileBytes(dir.file("all.txt"), text);
        QCOMPARE(convert({QStringLiteral("--area"), QStringLiteral("full"),
                          QString::fromStdString(dir.file("all.txt")),
                          QString::fromStdString(dir.file("all.png"))}),
                 0);
        ReadPictureText(dir.file("all.txt"));
        // Picture is indexed by column, then row. The last cell has index 3999, and 3999 % 224 is
        // 191, so it must hold 223; this shows that the text was read through to its end.
        QCOMPARE(Picture[79][49].Ch, std::uint8_t(32 + (49 * 80 + 79) % 224));
        QCOMPARE(pixelsOf(dir.file("all.png")),
                 RenderPictureImage(Picture, {0, 0, PictureCols - 1, PictureRows - 1}));
    }

    void fullArea() {
        TempDir dir;
        WriteFileBytes(dir.file("in.txt"), "x");
        QCOMPARE(convert({QStringLiteral("--area"), QStringLiteral("full"),
                          QString::fromStdString(dir.file("in.txt")),
                          QString::fromStdString(dir.file("out.png"))}),
                 0);
        QCOMPARE(QImage(QString::fromStdString(dir.file("out.png"))).size(), QSize(640, 800));
    }

    void failures() {
        TempDir dir;
        // Spaces alone are no content, so the default area is empty and no image file may appear.
        WriteFileBytes(dir.file("blank.txt"), "   \n");
        QString error;
        QCOMPARE(convert({QString::fromStdString(dir.file("blank.txt")),
                          QString::fromStdString(dir.file("out.png"))},
                         &error),
                 1);
        QVERIFY(error.contains(QStringLiteral("nothing to draw")));
        QVERIFY(!QFile::exists(QString::fromStdString(dir.file("out.png"))));

        WriteFileBytes(dir.file("in.txt"), "x");
        QCOMPARE(convert({QString::fromStdString(dir.file("in.txt")),
                          QString::fromStdString(dir.file("nodir/out.png"))},
                         &error),
                 1);
        QCOMPARE(error, QStringLiteral("vellaro-convert: ") +
                            QString::fromStdString(dir.file("nodir/out.png")) +
                            QStringLiteral(": No such file or directory\n"));
    }
};

QTEST_MAIN(ConvertPngTest)
#include "ConvertPngTest.moc"
