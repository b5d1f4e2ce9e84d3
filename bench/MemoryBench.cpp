/*
 * Compares the memory of idle Qt processes, each started afresh and measured from outside. Each
 * run yields both the resident and the peak figure, so two rows can read the same pair of
 * benchmarks. The first row has to be added before the others, as they are copied from what it
 * returns.
 */
#include "PairedCase.h"
#include "ProcessMemory.h"
#include "ScratchDirectory.h"
#include "Suites.h"

namespace vellaro::bench {

namespace {

// One process started and measured per iteration; its figures go to the
// counters that the rows read.
void measure(benchmark::State& state, const char* program) {
    ScratchDirectory scratch;
    ProcessMemory memory;
    for (auto _ : state) {
        const std::optional<ProcessMemory> measured = MeasureIdleProcess(program, scratch.path());
        if (!measured) {
            state.SkipWithError("the process did not start up and settle");
            return;
        }
        memory = *measured;
    }
    // Each repetition reports its last measurement; registration asks for one iteration, so none
    // is dropped.
    state.counters["resident"] = static_cast<double>(memory.residentBytes);
    state.counters["peak"] = static_cast<double>(memory.peakBytes);
}

} // namespace

void RegisterMemoryBenchmarks() {
    PairedCase resident;
    resident.name = "editor process memory, resident once idle (VmRSS)";
    resident.baselineName = "an empty Qt window's process";
    // For example, 40 MB for the empty window would allow the editor 52 MB.
    resident.goal.maxRatio = 1.3;
    resident.measure = Measure::Bytes;
    resident.counter = "resident";
    const auto configure = [](benchmark::internal::Benchmark* bench) {
        bench->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    const PairedCase editor = AddPairedCase(
        resident, [](benchmark::State& state) { measure(state, VELLARO_EDITOR_PATH); },
        [](benchmark::State& state) { measure(state, VELLARO_EMPTY_WINDOW_PATH); }, configure);

    // The copy carries the goal and both benchmark names, so only the counter changes and no
    // further process is started.
    PairedCase peak = editor;
    peak.name = "editor process memory, peak (VmHWM)";
    peak.counter = "peak";
    AddRow(peak);

    // Informational: what the window's Qt controls alone keep resident.
    PairedCase bare = editor;
    bare.name = "the same Qt controls bare, process memory, resident once idle (VmRSS)";
    bare.goal = Goal{};
    // Gives the row a case benchmark of its own but keeps the empty window's runs as its baseline.
    AddCaseBeside(
        bare, editor, [](benchmark::State& state) { measure(state, VELLARO_BARE_CONTROLS_PATH); },
        configure);
}

} // namespace vellaro::bench
