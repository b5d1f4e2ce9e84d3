/*
 * Compares rendering a whole picture as an image with merely filling its grid with colour, once
 * for a picture full of characters and once for a blank one. Each pair makes one table row, and
 * both of its functions build their own picture from the same fill function before timing starts,
 * so the two sides see equal content and only the drawing is measured.
 */
#include <QImage>
#include <QPainter>

#include "BenchPictures.h"
#include "PairedCase.h"
#include "Suites.h"
#include "picture/Palette.h"
#include "widgets/CellPainter.h"

namespace vellaro::bench {

namespace {

// The floor for painting the grid: the same image made and the same 4000
// cell rectangles filled with their background colours, without any text.
QImage fillCells(const TCellPicture& picture) {
    // A new QImage of this size starts with uninitialised pixels; the loops reach every cell, so
    // none stays undefined.
    QImage image(PictureCols * CellWidth, PictureRows * CellHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int col = 0; col < PictureCols; ++col)
        for (int row = 0; row < PictureRows; ++row)
            painter.fillRect(QRect(col * CellWidth, row * CellHeight, CellWidth, CellHeight),
                             QColor::fromRgb(QRgb(Palette[picture[col][row].Back])));
    return image;
}

void addPainterPair(const char* what, void (*fill)(TCellPicture&)) {
    PairedCase pair;
    pair.name = std::string("cell painter, whole grid, ") + what;
    pair.baselineName = "filling the 4000 rectangles";
    pair.goal.maxRatio = 3;
    // In seconds: 1/60/10 is about 0.00167, so the median may take at most some 1.67 ms, whatever
    // the ratio.
    pair.goal.maxSeconds = 1.0 / 60 / 10;
    // The functions run after this one has returned, so they capture the fill pointer by value.
    AddPairedCase(
        pair,
        [fill](benchmark::State& state) {
            TCellPicture picture;
            fill(picture);
            for (auto _ : state)
                benchmark::DoNotOptimize(RenderPictureImage(picture, WholePicture));
        },
        [fill](benchmark::State& state) {
            TCellPicture picture;
            fill(picture);
            for (auto _ : state)
                benchmark::DoNotOptimize(fillCells(picture));
        },
        [](benchmark::internal::Benchmark* bench) { bench->Unit(benchmark::kMicrosecond); });
}

} // namespace

void RegisterPainterBenchmarks() {
    addPainterPair("a character in every cell", FillDenseColours);
    addPainterPair("blank", [](TCellPicture& picture) {
        for (auto& column : picture)
            column.fill(TCharCell{0, 15, ' '});
    });
}

} // namespace vellaro::bench
