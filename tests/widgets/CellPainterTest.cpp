#include "widgets/CellPainter.h"

#include <vector>

#include <QPainter>
#include <QTest>

#include "picture/Palette.h"
#include "platform/Cp1252.h"

using namespace vellaro;

namespace {

// A colour no palette entry has, to see which pixels a cell leaves alone.
const QRgb Untouched = qRgb(1, 2, 3);

QRgb rgbOf(std::uint8_t index) {
    return 0xFF000000 | Palette[index];
}

// Every byte in a few colour pairs, each cell twice, so that a cell drawn
// before must come out as right as one drawn the first time.
std::vector<TCharCell> everyCell() {
    std::vector<TCharCell> cells;
    for (int pass = 0; pass < 2; ++pass)
        for (int ch = 0; ch < 256; ++ch)
            for (const auto& [fore, back] : {std::pair{0, 15}, std::pair{9, 1}, std::pair{4, 4}})
                cells.push_back(
                    TCharCell{std::uint8_t(fore), std::uint8_t(back), std::uint8_t(ch)});
    return cells;
}

// The cells in a row of 8 x 16 cells on an image of Untouched, drawn through
// a painter scaled by scale.
QImage drawRow(const std::vector<TCharCell>& cells, bool grid, int scale = 1) {
    QImage image(int(cells.size()) * 8 * scale, 16 * scale, QImage::Format_RGB32);
    image.fill(Untouched);
    QPainter painter(&image);
    painter.scale(scale, scale);
    for (std::size_t i = 0; i < cells.size(); ++i)
        DrawPictureCell(painter, QRect(int(i) * 8, 0, 8, 16), cells[i], grid);
    return image;
}

} // namespace

class CellPainterTest : public QObject {
    Q_OBJECT

private slots:
    // Each pixel of the painted area is the foreground where the glyph has a
    // pixel and the background elsewhere; the lattice keeps what was there.
    void cellsShowTheirGlyphs_data() {
        QTest::addColumn<bool>("grid");
        QTest::newRow("seamless") << false;
        QTest::newRow("lattice") << true;
    }
    void cellsShowTheirGlyphs() {
        QFETCH(bool, grid);
        const std::vector<TCharCell> cells = everyCell();
        const QImage drawn = drawRow(cells, grid);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const TCharCell& cell = cells[i];
            const CellGlyph& glyph = GlyphOf(cell.Ch);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 8; ++x) {
                    const bool lattice = grid && (x == 7 || y == 15);
                    const QRgb expected = lattice             ? Untouched
                                          : glyph.pixel(x, y) ? rgbOf(cell.Fore)
                                                              : rgbOf(cell.Back);
                    if (drawn.pixel(int(i) * 8 + x, y) != expected)
                        QFAIL(qPrintable(
                            QStringLiteral("byte %1 at %2,%3").arg(cell.Ch).arg(x).arg(y)));
                }
        }
    }

    // The lattice cuts nothing off a character: with Grid on and off, a cell
    // has its foreground in the same pixels.
    void latticeKeepsWholeGlyphs() {
        QString cut;
        for (int ch = 0x21; ch < 0x100; ++ch) {
            const TCharCell cell{0, 15, std::uint8_t(ch)};
            const auto foreground = [&](bool grid) {
                return drawRow({cell}, grid).createMaskFromColor(rgbOf(cell.Fore));
            };
            const char32_t character = Cp1252ToUnicode(cell.Ch);
            if (foreground(true) != foreground(false))
                cut += QString::fromUcs4(&character, 1);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }

    // A painter that scales, as on a high-density screen, draws each pixel of
    // a glyph as a block, never smoothed.
    void scaledPainterDrawsBlocks() {
        const std::vector<TCharCell> cells = everyCell();
        const QImage plain = drawRow(cells, false);
        QCOMPARE(drawRow(cells, false, 2),
                 plain.scaled(plain.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
};

QTEST_MAIN(CellPainterTest)
#include "CellPainterTest.moc"
