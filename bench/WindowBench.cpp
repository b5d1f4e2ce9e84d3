#include <ctime>
#include <memory>

#include <QCoreApplication>
#include <QWidget>

#include "BareControls.h"
#include "Median.h"
#include "PairedCase.h"
#include "ScratchDirectory.h"
#include "Suites.h"
#include "WindowPaint.h"
#include "ui/Unit1.h"

namespace vellaro::bench {

namespace {

// The processor time this thread has used, in seconds: what a busy machine
// takes from it while it waits does not count.
double threadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Builds a window with make, shows it and runs the event loop until it has
// been painted; the processor time that took. Taking the window down again
// is not counted.
template <class Make> double paintOnce(Make make) {
    const double began = threadSeconds();
    std::unique_ptr<QWidget> window = make();
    WaitForPaint(*window, true);
    const double seconds = threadSeconds() - began;
    window.reset();
    QCoreApplication::processEvents();
    return seconds;
}

std::unique_ptr<QWidget> mainWindow() {
    auto window = std::make_unique<TfrmPrincipal>();
    frmPrincipal = window.get(); // as the program's start-up does
    return window;
}

std::unique_ptr<QWidget> emptyWindow() {
    auto window = std::make_unique<QWidget>();
    window->setFixedSize(620, 460);
    return window;
}

// Per iteration, the main window, its bare controls and an empty window each
// built, shown and painted once, the order turning each time, so that the
// machine's changes of pace fall on all three alike; the medians of their
// times go to counters, in seconds.
void paintInTurn(benchmark::State& state) {
    ScratchDirectory scratch;
    struct Window {
        const char* counter;
        std::unique_ptr<QWidget> (*make)();
        std::vector<double> seconds;
    } windows[] = {
        {"window", mainWindow, {}}, {"bare", BareControls, {}}, {"empty", emptyWindow, {}}};
    constexpr int Count = std::size(windows);
    int first = 0;
    for (auto _ : state) {
        for (int i = 0; i < Count; ++i) {
            Window& window = windows[(first + i) % Count];
            window.seconds.push_back(paintOnce(window.make));
        }
        first = (first + 1) % Count;
    }
    for (const Window& window : windows)
        state.counters[window.counter] = Median(window.seconds);
}

} // namespace

void RegisterWindowBenchmarks() {
    // The program's own part (the grid, the chooser, the browser listing its
    // directories, the start-up steps) beside what its Qt controls cost.
    PairedCase bare;
    bare.name = "main window, constructed, shown and painted once";
    bare.baselineName = "the same Qt controls bare, taking turns";
    bare.goal.maxRatio = 1.5;
    bare.measure = Measure::Seconds;
    bare.counter = "window";
    bare.baselineCounter = "bare";
    AddCounterPair(bare, paintInTurn, [](benchmark::internal::Benchmark* bench) {
        bench->Iterations(60)->Unit(benchmark::kMillisecond);
    });

    // Informational: the controls alone cost tens of times an empty window.
    PairedCase empty = bare;
    empty.name = "main window, beside an empty window";
    empty.baselineName = "an empty window of its size, the same runs";
    empty.goal = Goal{};
    empty.baselineCounter = "empty";
    empty.caseBenchmark = empty.baselineBenchmark = bare.name;
    AddRow(empty);
}

} // namespace vellaro::bench
