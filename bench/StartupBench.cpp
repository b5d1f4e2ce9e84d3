#include "Median.h"
#include "PairedCase.h"
#include "ProcessMemory.h"
#include "ScratchDirectory.h"
#include "Suites.h"
#include "XSession.h"

namespace vellaro::bench {

namespace {

// Times one cold start per iteration, from before the process is made until
// it reports its first paint, on the offscreen platform.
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

// A program started until its first paint, and its times.
struct Starting {
    const char* counter;
    const char* program;
    const char* argument;
    std::vector<double> seconds;
};

// Per iteration, a cold start of the editor, of its bare controls and of the
// empty window in the bench's X session, one after the other, the order
// turning each time, so that a change in the machine's pace falls on all
// three alike; the medians of their times go to counters, in seconds.
void startUnderX(benchmark::State& state) {
    const XSession& session = SharedXSession();
    if (!session.ready()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    ScratchDirectory scratch;
    Starting programs[] = {{"editor", VELLARO_FIRST_PAINT_PATH, "", {}},
                           {"bare", VELLARO_BARE_CONTROLS_PATH, "--first-paint", {}},
                           {"empty", VELLARO_EMPTY_WINDOW_PATH, "--first-paint", {}}};
    constexpr int Count = std::size(programs);
    int first = 0;
    for (auto _ : state) {
        for (int i = 0; i < Count; ++i) {
            Starting& started = programs[(first + i) % Count];
            const std::optional<double> seconds = TimeUntilFirstLine(
                started.program, started.argument, scratch.path(), session.environment());
            if (!seconds) {
                state.SkipWithError("a process did not start up and paint under X");
                return;
            }
            started.seconds.push_back(*seconds);
        }
        first = (first + 1) % Count;
    }
    for (const Starting& started : programs)
        state.counters[started.counter] = Median(started.seconds);
}

} // namespace

void RegisterStartupBenchmarks() {
    // Under X, as users start it: the goal.
    PairedCase underX;
    underX.name = "editor start-up under X (Xvfb, openbox, session bus), started until painted";
    underX.baselineName = "an empty Qt window's process, taking turns";
    underX.goal.maxRatio = 1.5;
    underX.measure = Measure::Seconds;
    underX.counter = "editor";
    underX.baselineCounter = "empty";
    AddCounterPair(underX, startUnderX, [](benchmark::internal::Benchmark* bench) {
        bench->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
    });
    // Informational: what the window's Qt controls alone cost there.
    PairedCase bareUnderX = underX;
    bareUnderX.name = "the same Qt controls bare under X, started until painted";
    bareUnderX.goal = Goal{};
    bareUnderX.counter = "bare";
    bareUnderX.caseBenchmark = bareUnderX.baselineBenchmark = underX.name;
    AddRow(bareUnderX);

    // Informational: the same on the offscreen platform, without a display
    // server or a window manager.
    const auto configure = [](benchmark::internal::Benchmark* bench) {
        bench->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    PairedCase pair;
    pair.name = "editor start-up offscreen, process started until its window is painted";
    pair.baselineName = "an empty Qt window's process";
    const PairedCase editor = AddPairedCase(
        pair, [](benchmark::State& state) { timeStart(state, VELLARO_FIRST_PAINT_PATH, ""); },
        [](benchmark::State& state) {
            timeStart(state, VELLARO_EMPTY_WINDOW_PATH, "--first-paint");
        },
        configure);
    PairedCase bare;
    bare.name = "the same Qt controls bare offscreen, process started until painted";
    bare.baselineName = editor.baselineName;
    AddCaseBeside(
        bare, editor,
        [](benchmark::State& state) {
            timeStart(state, VELLARO_BARE_CONTROLS_PATH, "--first-paint");
        },
        configure);
}

} // namespace vellaro::bench
