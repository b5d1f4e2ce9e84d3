#include "BareControls.h"
#include "PairedCase.h"
#include "ScratchDirectory.h"
#include "Suites.h"
#include "WindowPaint.h"

#include "ui/Unit1.h"

#include <QCoreApplication>
#include <QWidget>
#include <memory>

namespace vellaro::bench {

namespace {

// Runs make (which builds a window) then shows and paints it, for every
// iteration; taking the window down again is not timed.
template <class Make> void timeWindow(benchmark::State& state, Make make) {
    ScratchDirectory scratch;
    for (auto _ : state) {
        std::unique_ptr<QWidget> window = make();
        WaitForPaint(*window, true);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

std::unique_ptr<QWidget> mainWindow() {
    auto window = std::make_unique<TfrmPrincipal>();
    frmPrincipal = window.get(); // as the program's start-up does
    return window;
}

} // namespace

void RegisterWindowBenchmarks() {
    // The program's own part (the grid, the chooser, the browser listing its
    // directories, the start-up steps) beside what its Qt controls cost.
    PairedCase bare;
    bare.name = "main window, constructed, shown and painted once";
    bare.baselineName = "the same Qt controls bare";
    bare.goal.maxRatio = 1.5;
    AddPairedCase(
        bare, [](benchmark::State& state) { timeWindow(state, mainWindow); },
        [](benchmark::State& state) { timeWindow(state, BareControls); },
        [](benchmark::internal::Benchmark* bench) { bench->Unit(benchmark::kMillisecond); });

    // Informational: the controls alone cost twenty times an empty window.
    PairedCase empty;
    empty.name = "main window, beside an empty window";
    empty.baselineName = "an empty window of its size";
    AddPairedCase(
        empty, [](benchmark::State& state) { timeWindow(state, mainWindow); },
        [](benchmark::State& state) {
            timeWindow(state, [] {
                auto window = std::make_unique<QWidget>();
                window->setFixedSize(620, 460);
                return window;
            });
        },
        [](benchmark::internal::Benchmark* bench) { bench->Unit(benchmark::kMillisecond); });
}

} // namespace vellaro::bench
