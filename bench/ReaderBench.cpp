#include <map>
#include <memory>
#include <tuple>

#include "PairedCase.h"
#include "ReaderInputs.h"
#include "Suites.h"
#include "picture/Picture.h"
#include "textfile/ColorTextDecoder.h"

namespace vellaro::bench {

namespace {

using Input = std::vector<std::uint8_t>;

// Inputs are made on first use and kept, as the repetitions of a pair come
// at random times; the 100 MiB ones are made only when their cases run.
const Input& inputFor(InputShape shape, bool ansi, std::size_t size) {
    static std::map<std::tuple<InputShape, bool, std::size_t>, std::unique_ptr<Input>> inputs;
    auto& input = inputs[{shape, ansi, size}];
    if (!input)
        input = std::make_unique<Input>(MakeReaderInput(shape, ansi, size));
    return *input;
}

// The floor for a reader that takes one byte at a time: pulling the same
// bytes through the same kind of source and, like the reader, stopping at a 0
// byte, but doing next to nothing with each. Unrolled, so that where the
// compiler happens to place so small a loop cannot halve its speed.
std::uint32_t plainScan(const Input& bytes) {
    ByteSpanSource in(bytes);
    std::uint32_t sum = 0;
    for (auto chunk = in.nextChunk(); !chunk.empty(); chunk = in.nextChunk())
#pragma GCC unroll 8
        for (const std::uint8_t ch : chunk) {
            if (ch == 0)
                return sum;
            sum += ch;
        }
    return sum;
}

void addReaderPair(InputShape shape, bool ansi, std::size_t size, const std::string& sizeName) {
    PairedCase pair;
    pair.name = std::string("reader, ") + (ansi ? "ANSI" : "IRC") + ", " + ShapeName(shape) + ", " +
                sizeName + ", decoded to the end";
    pair.baselineName = "plain scan";
    pair.goal.maxRatio = 4;
    AddPairedCase(
        pair,
        [=](benchmark::State& state) {
            const Input& bytes = inputFor(shape, ansi, size);
            // Without the row limit, which would stop after 50 lines: the
            // reader's speed per byte, on every byte.
            for (auto _ : state) {
                ClearPicture();
                ByteSpanSource in(bytes);
                DecodeColorText(in, ansi, PictureCellPlacer{});
                benchmark::DoNotOptimize(Picture);
            }
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
        },
        [=](benchmark::State& state) {
            const Input& bytes = inputFor(shape, ansi, size);
            for (auto _ : state)
                benchmark::DoNotOptimize(plainScan(bytes));
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
        },
        [](benchmark::internal::Benchmark* bench) { bench->Unit(benchmark::kMillisecond); });
}

} // namespace

void RegisterReaderBenchmarks() {
    constexpr std::size_t MiB = 1 << 20;
    for (const auto& [size, sizeName] :
         {std::pair{MiB, std::string("1 MiB")}, std::pair{100 * MiB, std::string("100 MiB")}})
        for (const bool ansi : {false, true})
            for (const InputShape shape :
                 {InputShape::DenseCodes, InputShape::SparseCodes, InputShape::LongLines})
                addReaderPair(shape, ansi, size, sizeName);
}

} // namespace vellaro::bench
