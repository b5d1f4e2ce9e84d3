#include <cstdio>

#include "PairedCase.h"
#include "ProcessMemory.h"
#include "ScratchDirectory.h"
#include "Suites.h"

namespace vellaro::bench {

namespace {

constexpr const char* Delay = "100";

// One 50-line play per iteration, the relay and the IRC server in a session
// bus of their own; the figures its probe prints go to counters, in seconds.
void measurePacing(benchmark::State& state) {
    ScratchDirectory scratch;
    double error = 0, gap = 0;
    for (auto _ : state) {
        const std::optional<std::string> said =
            RunForOutput(VELLARO_DBUS_RUN_SESSION, {"--", VELLARO_RELAY_PACE_PATH, "pacing", Delay},
                         scratch.path(), 120);
        if (!said ||
            std::sscanf(said->c_str(), "pacing: %*d gaps, median gap %lf ms, median error %lf ms",
                        &gap, &error) != 2) {
            state.SkipWithError("the play did not come about");
            return;
        }
    }
    state.counters["error"] = error / 1000;
    state.counters["gap"] = gap / 1000;
}

} // namespace

void RegisterRelayPaceBenchmarks() {
    PairedCase pair;
    pair.name = std::string("relay, line pacing at DELAY ") + Delay +
                " ms over a 50-line play into ngircd (--no-throttle), median error";
    pair.baselineName = "the median gap between lines";
    pair.goal.maxSeconds = 0.005;
    pair.measure = Measure::Seconds;
    pair.counter = "error";
    pair.baselineCounter = "gap";
    AddCounterPair(pair, measurePacing, [](benchmark::internal::Benchmark* bench) {
        bench->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
    });
}

} // namespace vellaro::bench
