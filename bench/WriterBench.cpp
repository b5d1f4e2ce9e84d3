#include "PairedCase.h"
#include "Suites.h"

#include "picture/Picture.h"
#include "textfile/ColorTextWriter.h"

#include <string>

namespace vellaro::bench {

namespace {

// Both colours change from every cell to the next, so every cell is written
// with the full code: the most the writer can have to write.
void fillDenseColours(TCellPicture& picture) {
    for (int col = 0; col < PictureCols; ++col)
        for (int row = 0; row < PictureRows; ++row)
            picture[col][row] =
                TCharCell{std::uint8_t((col + row) % 16), std::uint8_t((col + row + 5) % 16),
                          std::uint8_t('A' + (col * 7 + row) % 26)};
}

constexpr TCellRect WholePicture{0, 0, PictureCols - 1, PictureRows - 1};

} // namespace

void RegisterWriterBenchmarks() {
    PairedCase pair;
    pair.name = "writer, full picture of dense colours";
    pair.baselineName = "copying as many bytes";
    AddPairedCase(
        pair,
        [](benchmark::State& state) {
            TCellPicture picture;
            fillDenseColours(picture);
            for (auto _ : state)
                benchmark::DoNotOptimize(EncodePictureText(picture, WholePicture));
        },
        [](benchmark::State& state) {
            TCellPicture picture;
            fillDenseColours(picture);
            const std::string text = EncodePictureText(picture, WholePicture);
            for (auto _ : state) {
                std::string copy(text.data(), text.size());
                benchmark::DoNotOptimize(copy);
            }
        },
        [](benchmark::internal::Benchmark* bench) { bench->Unit(benchmark::kMicrosecond); });
}

} // namespace vellaro::bench
