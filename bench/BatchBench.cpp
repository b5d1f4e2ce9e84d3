#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "AnsiArt.h"
#include "PairedCase.h"
#include "ProcessMemory.h"
#include "ScratchDirectory.h"
#include "Suites.h"

namespace vellaro::bench {

namespace {

constexpr int FileCount = 1000;

// Per iteration: the whole set of small art files turned into PNGs by one
// vellaro-convert run into a directory, and by ansilove run once per file,
// the two taking turns at going first; their wall times go to counters, in
// seconds.
void convertBatch(benchmark::State& state) {
    ScratchDirectory scratch;
    std::vector<std::string> files;
    for (int i = 0; i < FileCount; ++i) {
        files.push_back("art" + std::to_string(i) + ".ans");
        // 1 to 4 KiB: the small pieces a collection holds most of.
        std::ofstream(files.back(), std::ios::binary)
            << MakeAnsiArt(std::size_t(1 + i % 4) * 1024, unsigned(i));
    }
    ::mkdir("ours", 0755);
    ::mkdir("theirs", 0755);
    std::vector<std::string> arguments = {"--format", "png", "--output-dir", "ours"};
    arguments.insert(arguments.end(), files.begin(), files.end());

    double ours = 0, theirs = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        const auto convert = [&]() -> std::optional<double> {
            return TimeUntilExit(VELLARO_CONVERT_PATH, arguments, scratch.path());
        };
        const auto ansilove = [&]() -> std::optional<double> {
            double total = 0;
            for (const std::string& file : files) {
                const auto seconds =
                    TimeUntilExit(VELLARO_ANSILOVE_PATH,
                                  {"-q", "-o", "theirs/" + file + ".png", file}, scratch.path());
                if (!seconds)
                    return std::nullopt;
                total += *seconds;
            }
            return total;
        };
        const std::optional<double> first = oursFirst ? convert() : ansilove();
        const std::optional<double> second = oursFirst ? ansilove() : convert();
        if (!first || !second) {
            state.SkipWithError("a conversion failed");
            return;
        }
        ours += oursFirst ? *first : *second;
        theirs += oursFirst ? *second : *first;
        oursFirst = !oursFirst;
    }
    state.counters["ours"] = ours / double(state.iterations());
    state.counters["ansilove"] = theirs / double(state.iterations());
}

} // namespace

void RegisterBatchBenchmarks() {
    PairedCase pair;
    pair.name = "vellaro-convert --format png --output-dir, 1000 ANSI art files of 1 to 4 KiB, "
                "one run";
    pair.baselineName = "ansilove once per file, one after the other";
    pair.goal.maxRatio = 0.1;
    pair.measure = Measure::Seconds;
    pair.counter = "ours";
    pair.baselineCounter = "ansilove";
    // Each side takes seconds: three repetitions of one run each, not nine.
    AddCounterPair(pair, convertBatch, [](benchmark::internal::Benchmark* bench) {
        bench->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
    });
}

} // namespace vellaro::bench
