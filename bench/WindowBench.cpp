#include "PairedCase.h"
#include "ScratchDirectory.h"
#include "Suites.h"

#include "ui/Unit1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <memory>

namespace vellaro::bench {

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Shows window and runs the event loop until the window has been painted
// once, as a user would first see it.
void showAndPaint(QWidget& window) {
    PaintCounter counter;
    window.installEventFilter(&counter);
    window.show();
    QElapsedTimer timer;
    timer.start();
    while (counter.paints == 0 && timer.elapsed() < 5000)
        QCoreApplication::processEvents();
    window.removeEventFilter(&counter);
}

// Runs make (which builds a window) then shows and paints it, for every
// iteration; taking the window down again is not timed.
template <class Make> void timeWindow(benchmark::State& state, Make make) {
    ScratchDirectory scratch;
    for (auto _ : state) {
        std::unique_ptr<QWidget> window = make();
        showAndPaint(*window);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

void RegisterWindowBenchmarks() {
    PairedCase pair;
    pair.name = "main window, constructed, shown and painted once";
    pair.baselineName = "an empty window of its size";
    pair.goal.maxRatio = 2;
    AddPairedCase(
        pair,
        [](benchmark::State& state) {
            timeWindow(state, [] {
                auto window = std::make_unique<TfrmPrincipal>();
                frmPrincipal = window.get(); // as the program's start-up does
                return std::unique_ptr<QWidget>(std::move(window));
            });
        },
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
