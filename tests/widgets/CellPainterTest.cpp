#include "picture/Palette.h"
#include "platform/Cp1252.h"
#include "widgets/CellPainter.h"

#include <QPainter>
#include <QTest>
#include <vector>

using namespace vellaro;

namespace {

// A colour no palette entry has, to see which pixels a cell leaves alone.
const QRgb Untouched = qRgb(1, 2, 3);

// What one cell must look like: its painted area filled with its background
// and its character drawn in its foreground from the cell's top-left corner,
// clipped to that area.
void drawExpected(QPainter& painter, const QRect& cellRect, const TCharCell& cell, bool grid) {
    const QRect area = grid ? cellRect.adjusted(0, 0, -1, -1) : cellRect;
    const QColor back = QColor::fromRgb(QRgb(Palette[cell.Back]));
    painter.fillRect(area, back);
    const char32_t ch = Cp1252ToUnicode(cell.Ch);
    painter.save();
    painter.setClipRect(area);
    painter.setPen(QColor::fromRgb(QRgb(Palette[cell.Fore])));
    painter.drawText(
        QPoint(cellRect.left(), cellRect.top() + QFontMetrics(painter.font()).ascent()),
        QString::fromUcs4(&ch, 1));
    painter.restore();
}

// Cells that differ in one field at a time, each twice, so that a cell drawn
// before must come out as right as one drawn the first time.
std::vector<TCharCell> sampleCells() {
    std::vector<TCharCell> cells;
    const std::uint8_t characters[] = {'A', 'g', 'W', '_', '7', ' ', '|', 0xC5, 0xE9, 0x80, 0xFF};
    for (const std::uint8_t ch : characters)
        for (const auto& [fore, back] : {std::pair{0, 15}, std::pair{9, 15}, std::pair{9, 1},
                                         std::pair{15, 0}, std::pair{4, 4}})
            cells.push_back(TCharCell{std::uint8_t(fore), std::uint8_t(back), ch});
    std::vector<TCharCell> twice = cells;
    twice.insert(twice.end(), cells.begin(), cells.end());
    return twice;
}

// The cells in a row of 8 x 16 cells, through draw, on an image of
// Untouched, in font.
template <class Draw>
QImage drawRow(const std::vector<TCharCell>& cells, bool grid, const QFont& font, Draw draw) {
    QImage image(int(cells.size()) * 8, 16, QImage::Format_RGB32);
    image.fill(Untouched);
    QPainter painter(&image);
    painter.setFont(font);
    for (std::size_t i = 0; i < cells.size(); ++i)
        draw(painter, QRect(int(i) * 8, 0, 8, 16), cells[i], grid);
    return image;
}

} // namespace

class CellPainterTest : public QObject {
    Q_OBJECT

private slots:
    void cellsLookAsDefined_data() {
        QTest::addColumn<bool>("grid");
        QTest::newRow("seamless") << false;
        QTest::newRow("lattice") << true;
    }
    void cellsLookAsDefined() {
        QFETCH(bool, grid);
        const std::vector<TCharCell> cells = sampleCells();
        const QImage drawn = drawRow(cells, grid, CellFont(), DrawPictureCell);
        const QImage expected = drawRow(cells, grid, CellFont(), drawExpected);
        QCOMPARE(drawn, expected);
        // The lattice keeps what was there before.
        QCOMPARE(drawn.pixel(7, 15) == Untouched, grid);
        QCOMPARE(drawn.pixel(8 * 3 + 7, 4) == Untouched, grid);
    }

    // Another font gives other glyphs, even for cells drawn before.
    void followsThePaintersFont() {
        const std::vector<TCharCell> cells = sampleCells();
        drawRow(cells, false, CellFont(), DrawPictureCell);
        QFont small = CellFont();
        small.setPixelSize(7);
        QCOMPARE(drawRow(cells, false, small, DrawPictureCell),
                 drawRow(cells, false, small, drawExpected));
    }

    // A painter that scales, as on a high-density screen, draws the cells
    // itself at its scale instead of enlarging their images.
    void scaledPainterDrawsSharply() {
        const std::vector<TCharCell> cells = sampleCells();
        const auto scaled = [&](auto draw) {
            QImage image(int(cells.size()) * 16, 32, QImage::Format_RGB32);
            image.fill(Untouched);
            QPainter painter(&image);
            painter.setFont(CellFont());
            painter.scale(2, 2);
            for (std::size_t i = 0; i < cells.size(); ++i)
                draw(painter, QRect(int(i) * 8, 0, 8, 16), cells[i], false);
            return image;
        };
        QCOMPARE(scaled(DrawPictureCell), scaled(drawExpected));
    }
};

QTEST_MAIN(CellPainterTest)
#include "CellPainterTest.moc"
