#include <memory>

#include <QCoreApplication>

#include "BigInput.h"
#include "PairedCase.h"
#include "ProcessMemory.h"
#include "ScratchDirectory.h"
#include "Suites.h"
#include "WindowPaint.h"
#include "picture/Picture.h"
#include "ui/Unit1.h"
#include "widgets/browser/FileList.h"

namespace vellaro::bench {

namespace {

// One whole conversion of input to colour text per iteration, as a script
// runs it.
void timeConversion(benchmark::State& state, const std::string& input) {
    ScratchDirectory scratch;
    TimeConversions(state, input, scratch.path());
}

// Picking name in the main window's file list, until the grid has painted
// the picture read; the list is refilled between iterations, untimed, so
// that every pick is a change.
void timePick(benchmark::State& state, const std::string& name) {
    ScratchDirectory scratch;
    const std::string& directory = BigInput().directory;
    auto window = std::make_unique<TfrmPrincipal>();
    frmPrincipal = window.get();
    WaitForPaint(*window, true);
    window->lbArqs->setDirectory(directory);
    const auto found = window->lbArqs->findItems(QString::fromStdString(name), Qt::MatchExactly);
    if (found.size() != 1) {
        state.SkipWithError("the file list does not show the file");
        return;
    }
    // Looked up once, so refresh has to list the files in the same order each time.
    const int row = window->lbArqs->row(found.first());
    for (auto _ : state) {
        state.PauseTiming();
        window->lbArqs->refresh();
        // Handles the events left by the refill before the clock runs again.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window->lbArqs->setCurrentRow(row);
        WaitForPaint(*window->dg1->viewport());
    }
    // Both files start with the same line.
    if (window->lbArqs->selectedPath() != directory + "/" + name || Picture[0][0].Ch != 'A')
        state.SkipWithError("the pick did not load the file");
    // The window goes first, so frmPrincipal still points at the form while its destructor runs.
    window.reset();
    frmPrincipal = nullptr;
}

} // namespace

void RegisterLoadBenchmarks() {
    PairedCase convert;
    convert.name = "vellaro-convert, 1 GiB of colour text to colour text";
    convert.baselineName = "an 80 x 50 picture's file";
    // maxRatio stays zero, so only the absolute time is judged.
    convert.goal.maxSeconds = 0.1;
    AddPairedCase(
        convert, [](benchmark::State& state) { timeConversion(state, BigInput().large); },
        [](benchmark::State& state) { timeConversion(state, BigInput().picture); },
        [](benchmark::internal::Benchmark* bench) {
            bench->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
        });

    PairedCase pick;
    pick.name = "editor, a 1 GiB file picked in the file list until the grid is painted";
    pick.baselineName = "an 80 x 50 picture's file";
    pick.goal.maxRatio = 2;
    AddPairedCase(
        pick, [](benchmark::State& state) { timePick(state, "large.txt"); },
        [](benchmark::State& state) { timePick(state, "picture.txt"); },
        [](benchmark::internal::Benchmark* bench) {
            // Real time includes waiting, which processor time would leave out.
            bench->Iterations(20)->UseRealTime()->Unit(benchmark::kMicrosecond);
        });
}

} // namespace vellaro::bench
