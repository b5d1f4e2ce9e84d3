/*
 * Times two programs that turn the same ANSI art into PNG files and reports both medians from a
 * single benchmark. The registered function writes the art, runs each program on each file to its
 * end and stores the medians as counters; the table row finds them by name, so the names must
 * agree in both places.
 */
#include <fstream>
#include <vector>

#include "AnsiArt.h"
#include "Median.h"
#include "PairedCase.h"
#include "ProcessMemory.h"
#include "ScratchDirectory.h"
#include "Suites.h"

namespace vellaro::bench {

namespace {

// The art files' sizes, from 1 to 50 KiB.
constexpr std::size_t SizesKiB[] = {1, 2, 4, 8, 16, 24, 32, 50};

// Per iteration, every art file turned into a PNG by both programs, one
// after the other, taking turns at going first; the medians of their wall
// times go to counters, in seconds.
void convertArt(benchmark::State& state) {
    ScratchDirectory scratch;
    std::vector<std::string> files;
    for (const std::size_t kib : SizesKiB) {
        files.push_back("art" + std::to_string(kib) + ".ans");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a program runs on it.
        std::ofstream(files.back(), std::ios::binary) << MakeAnsiArt(kib * 1024, unsigned(kib));
    }
    std::vector<double> ours, theirs;
    bool oursFirst = true;
    for (auto _ : state) {
        for (const std::string& file : files) {
            const auto convert = [&] {
                return TimeUntilExit(VELLARO_CONVERT_PATH, {file, file + ".png"}, scratch.path());
            };
            const auto ansilove = [&] {
                return TimeUntilExit(VELLARO_ANSILOVE_PATH, {"-q", "-o", file + ".al.png", file},
                                     scratch.path());
            };
            const std::optional<double> first = oursFirst ? convert() : ansilove();
            const std::optional<double> second = oursFirst ? ansilove() : convert();
            // Leaves before either list grows, so a failed run sets no counters and the lists stay
            // equally long.
            if (!first || !second) {
                state.SkipWithError("a conversion failed");
                return;
            }
            // Puts each time back under its own program: when oursFirst is false, ours is the
            // second figure.
            ours.push_back(oursFirst ? *first : *second);
            theirs.push_back(oursFirst ? *second : *first);
            // The turn passes after each file, so with eight files each program goes first four
            // times per iteration.
            oursFirst = !oursFirst;
        }
    }
    state.counters["ours"] = Median(ours);
    state.counters["ansilove"] = Median(theirs);
}

} // namespace

void RegisterPngBenchmarks() {
    PairedCase pair;
    pair.name = "vellaro-convert X.ans X.png, ANSI art of 1 to 50 KiB, median wall time";
    pair.baselineName = "ansilove on the same files, taking turns";
    pair.goal.maxRatio = 0.3;
    pair.measure = Measure::Seconds;
    pair.counter = "ours";
    pair.baselineCounter = "ansilove";
    // With the count fixed at 2, a run gives 2 x 8 = 16 times per program for its median.
    AddCounterPair(pair, convertArt, [](benchmark::internal::Benchmark* bench) {
        bench->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
    });
}

} // namespace vellaro::bench
