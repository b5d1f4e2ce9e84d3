/*
 * Registers a pair of benchmarks: one encodes a whole picture as text, the other only copies a
 * text of the same length, which gives the encoding time something to be measured against.
 */
#include <string>

#include "BenchPictures.h"
#include "PairedCase.h"
#include "Suites.h"
#include "picture/Picture.h"
#include "textfile/ColorTextWriter.h"

namespace vellaro::bench {

void RegisterWriterBenchmarks() {
    PairedCase pair;
    pair.name = "writer, full picture of dense colours";
    pair.baselineName = "copying as many bytes";
    AddPairedCase(
        pair,
        [](benchmark::State& state) {
            TCellPicture picture;
            FillDenseColours(picture);
            for (auto _ : state)
                benchmark::DoNotOptimize(EncodePictureText(picture, WholePicture));
        },
        [](benchmark::State& state) {
            TCellPicture picture;
            FillDenseColours(picture);
            // Encoded once, ahead of the timed loop, so that the rounds below measure the copy
            // alone.
            const std::string text = EncodePictureText(picture, WholePicture);
            for (auto _ : state) {
                std::string copy(text.data(), text.size());
                benchmark::DoNotOptimize(copy);
            }
        },
        [](benchmark::internal::Benchmark* bench) { bench->Unit(benchmark::kMicrosecond); });
}

} // namespace vellaro::bench
