/*
 * Measures the memory of whole processes, each started afresh and read once idle, and registers
 * the rows that compare them. Under X, one benchmark measures three programs and puts their
 * figures into counters with prefixed names, from which several rows are read. Offscreen, each
 * program has a benchmark of its own, and the counter names are the same for all.
 */
#include "PairedCase.h"
#include "ProcessMemory.h"
#include "ScratchDirectory.h"
#include "Suites.h"
#include "XSession.h"

namespace vellaro::bench {

namespace {

// One process started and measured per iteration on the offscreen platform;
// its figures go to the counters that the rows read.
void measure(benchmark::State& state, const char* program) {
    ScratchDirectory scratch;
    ProcessMemory memory;
    for (auto _ : state) {
        const std::optional<ProcessMemory> measured = MeasureIdleProcess(program, scratch.path());
        if (!measured) {
            state.SkipWithError("the process did not start up and settle");
            return;
        }
        // Each iteration replaces the figures of the one before, so the counters report the last;
        // the rows below ask for a single iteration.
        memory = *measured;
    }
    state.counters["resident"] = static_cast<double>(memory.residentBytes);
    state.counters["peak"] = static_cast<double>(memory.peakBytes);
}

// Per iteration, the editor, its bare controls and the empty window each
// started in the bench's X session and measured once idle; counters
// NAME_resident and NAME_peak.
void measureUnderX(benchmark::State& state) {
    const XSession& session = SharedXSession();
    // Checked before the loop, so that without a session no program is started and the session's
    // own error text is reported.
    if (!session.ready()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    ScratchDirectory scratch;
    const struct {
        const char* name;
        const char* program;
    } programs[] = {{"editor", VELLARO_EDITOR_PATH},
                    {"bare", VELLARO_BARE_CONTROLS_PATH},
                    {"empty", VELLARO_EMPTY_WINDOW_PATH}};
    for (auto _ : state)
        for (const auto& program : programs) {
            // Unlike the offscreen measure, this passes on the session's environment, and the
            // three programs run in turn within one iteration, so the ratios compare figures from
            // the same session.
            const std::optional<ProcessMemory> measured =
                MeasureIdleProcess(program.program, scratch.path(), session.environment());
            if (!measured) {
                state.SkipWithError("a process did not start up and settle under X");
                return;
            }
            // The counter names must match the strings in RegisterMemoryBenchmarks: "editor" gives
            // "editor_resident" and "editor_peak".
            const std::string name = program.name;
            state.counters[name + "_resident"] = static_cast<double>(measured->residentBytes);
            state.counters[name + "_peak"] = static_cast<double>(measured->peakBytes);
        }
}

} // namespace

void RegisterMemoryBenchmarks() {
    // Under X, as users start it: the goal.
    PairedCase underX;
    underX.name = "editor process memory under X, resident once idle (VmRSS)";
    underX.baselineName = "an empty Qt window's process";
    underX.goal.maxRatio = 1.3;
    underX.measure = Measure::Bytes;
    underX.counter = "editor_resident";
    underX.baselineCounter = "empty_resident";
    AddCounterPair(underX, measureUnderX, [](benchmark::internal::Benchmark* bench) {
        bench->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    });
    // Case and baseline are both counters of this one benchmark. Set before the copies below, so
    // that they keep pointing at it once they have names of their own.
    underX.caseBenchmark = underX.baselineBenchmark = underX.name;
    // The copy keeps the goal too: the editor's peak may be at most 1.3 times the empty window's.
    PairedCase peakUnderX = underX;
    peakUnderX.name = "editor process memory under X, peak (VmHWM)";
    peakUnderX.counter = "editor_peak";
    peakUnderX.baselineCounter = "empty_peak";
    AddRow(peakUnderX);
    // Informational: what the window's Qt controls alone keep resident.
    PairedCase bareUnderX = underX;
    bareUnderX.name = "the same Qt controls bare under X, resident once idle (VmRSS)";
    // Clears the 1.3 limit that came with the copy, so this row is shown without being judged. The
    // baseline counter stays "empty_resident".
    bareUnderX.goal = Goal{};
    bareUnderX.counter = "bare_resident";
    AddRow(bareUnderX);

    // Informational: the same on the offscreen platform.
    PairedCase resident;
    resident.name = "editor process memory offscreen, resident once idle (VmRSS)";
    resident.baselineName = "an empty Qt window's process";
    resident.measure = Measure::Bytes;
    // One name serves both sides, as measure runs separately for each program and names its
    // counters alike.
    resident.counter = "resident";
    const auto configure = [](benchmark::internal::Benchmark* bench) {
        bench->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    // The returned case is kept because the rows below start from it rather than from resident.
    const PairedCase editor = AddPairedCase(
        resident, [](benchmark::State& state) { measure(state, VELLARO_EDITOR_PATH); },
        [](benchmark::State& state) { measure(state, VELLARO_EMPTY_WINDOW_PATH); }, configure);
    // Reads the other counter of the same runs; no further process is needed for it.
    PairedCase peak = editor;
    peak.name = "editor process memory offscreen, peak (VmHWM)";
    peak.counter = "peak";
    AddRow(peak);
    PairedCase bare = editor;
    bare.name = "the same Qt controls bare offscreen, resident once idle (VmRSS)";
    // The bare controls do need a run of their own, which is set beside the editor's case and so
    // shares its empty-window baseline.
    AddCaseBeside(
        bare, editor, [](benchmark::State& state) { measure(state, VELLARO_BARE_CONTROLS_PATH); },
        configure);
}

} // namespace vellaro::bench
