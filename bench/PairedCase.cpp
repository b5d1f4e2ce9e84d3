#include "PairedCase.h"

namespace vellaro::bench {

namespace {

std::vector<PairedCase>& registry() {
    static std::vector<PairedCase> pairs;
    return pairs;
}

} // namespace

PairedCase AddPairedCase(PairedCase pair, BenchFunction caseFn, BenchFunction baselineFn,
                         const std::function<void(benchmark::internal::Benchmark*)>& configure) {
    pair.caseBenchmark = pair.name;
    pair.baselineBenchmark = pair.name + " :: baseline";
    auto* caseBench = benchmark::RegisterBenchmark(
        pair.caseBenchmark.c_str(),
        [fn = std::move(caseFn)](benchmark::State& state) { fn(state); });
    auto* baselineBench = benchmark::RegisterBenchmark(
        pair.baselineBenchmark.c_str(),
        [fn = std::move(baselineFn)](benchmark::State& state) { fn(state); });
    if (configure) {
        configure(caseBench);
        configure(baselineBench);
    }
    AddRow(pair);
    return pair;
}

void AddCounterPair(PairedCase pair, BenchFunction fn,
                    const std::function<void(benchmark::internal::Benchmark*)>& configure) {
    pair.caseBenchmark = pair.name;
    pair.baselineBenchmark = pair.name;
    configure(benchmark::RegisterBenchmark(
        pair.name.c_str(), [fn = std::move(fn)](benchmark::State& state) { fn(state); }));
    AddRow(std::move(pair));
}

void AddCaseBeside(PairedCase pair, const PairedCase& beside, BenchFunction caseFn,
                   const std::function<void(benchmark::internal::Benchmark*)>& configure) {
    pair.caseBenchmark = pair.name;
    pair.baselineBenchmark = beside.baselineBenchmark;
    configure(benchmark::RegisterBenchmark(
        pair.name.c_str(), [fn = std::move(caseFn)](benchmark::State& state) { fn(state); }));
    AddRow(std::move(pair));
}

void AddRow(PairedCase pair) {
    registry().push_back(std::move(pair));
}

const std::vector<PairedCase>& PairedCases() {
    return registry();
}

} // namespace vellaro::bench
