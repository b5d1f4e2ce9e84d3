#include "PairedCase.h"
#include "ProcessMemory.h"
#include "ScratchDirectory.h"
#include "Suites.h"

namespace vellaro::bench {

namespace {

// Times one cold start per iteration, from before the process is made until
// it reports its first paint.
void timeStart(benchmark::State& state, const char* program, const char* argument) {
    ScratchDirectory scratch;
    for (auto _ : state) {
        const std::optional<double> seconds = TimeUntilFirstLine(program, argument, scratch.path());
        if (!seconds) {
            state.SkipWithError("the process did not start up and paint");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}

} // namespace

void RegisterStartupBenchmarks() {
    const auto configure = [](benchmark::internal::Benchmark* bench) {
        bench->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    PairedCase pair;
    pair.name = "editor start-up, process started until its window is painted";
    pair.baselineName = "an empty Qt window's process";
    pair.goal.maxRatio = 2;
    const PairedCase editor = AddPairedCase(
        pair, [](benchmark::State& state) { timeStart(state, VELLARO_FIRST_PAINT_PATH, ""); },
        [](benchmark::State& state) {
            timeStart(state, VELLARO_EMPTY_WINDOW_PATH, "--first-paint");
        },
        configure);

    // Informational: what the window's Qt controls alone cost a process,
    // in its fonts and at its places, before anything of the program's.
    PairedCase bare;
    bare.name = "the same Qt controls bare, process started until painted";
    bare.baselineName = editor.baselineName;
    AddCaseBeside(
        bare, editor,
        [](benchmark::State& state) {
            timeStart(state, VELLARO_BARE_CONTROLS_PATH, "--first-paint");
        },
        configure);
}

} // namespace vellaro::bench
