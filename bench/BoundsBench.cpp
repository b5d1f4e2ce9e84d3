#include "picture/Bounds.h"

#include <algorithm>

#include "PairedCase.h"
#include "Suites.h"
#include "picture/Picture.h"

namespace vellaro::bench {

namespace {

// The same bounds in one pass over every cell: the plain way to find them,
// which reads each cell once whatever the picture holds.
TCellRect onePassBounds(const TCellPicture& picture) {
    const std::uint8_t reference = picture[PictureCols - 1][PictureRows - 1].Back;
    TCellRect bounds{PictureCols, PictureRows, -1, -1};
    for (int col = 0; col < PictureCols; ++col)
        for (int row = 0; row < PictureRows; ++row) {
            const TCharCell& cell = picture[col][row];
            if (cell.Ch == 32 && cell.Back == reference)
                continue;
            bounds.Left = std::min(bounds.Left, col);
            bounds.Top = std::min(bounds.Top, row);
            bounds.Right = std::max(bounds.Right, col);
            bounds.Bottom = std::max(bounds.Bottom, row);
        }
    return bounds;
}

enum class Content { Blank, Full, Corner };

void setUpPicture(Content content) {
    ClearPicture();
    for (int col = 0; col < PictureCols; ++col)
        for (int row = 0; row < PictureRows; ++row) {
            // The corner picture holds a 10 x 5 signature at the bottom right,
            // so three of the four scans cross most of the picture.
            const bool filled =
                content == Content::Full || (content == Content::Corner && col >= 70 && row >= 45);
            if (filled)
                SetCell(col, row, 0, 15, std::uint8_t('a' + (col + row) % 26));
        }
}

void addBoundsPair(Content content, const char* what) {
    PairedCase pair;
    pair.name = std::string("FindContentBounds, ") + what;
    pair.baselineName = "one pass over every cell";
    AddPairedCase(
        pair,
        [content](benchmark::State& state) {
            setUpPicture(content);
            for (auto _ : state) {
                FindContentBounds();
                benchmark::DoNotOptimize(SelectionRect);
            }
        },
        [content](benchmark::State& state) {
            setUpPicture(content);
            for (auto _ : state) {
                benchmark::DoNotOptimize(Picture);
                benchmark::DoNotOptimize(onePassBounds(Picture));
            }
        },
        [](benchmark::internal::Benchmark* bench) { bench->Unit(benchmark::kNanosecond); });
}

} // namespace

void RegisterBoundsBenchmarks() {
    addBoundsPair(Content::Blank, "blank picture");
    addBoundsPair(Content::Full, "full picture");
    addBoundsPair(Content::Corner, "content in one corner");
}

} // namespace vellaro::bench
