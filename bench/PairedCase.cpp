#include "PairedCase.h"

namespace vellaro::bench {

namespace {

std::vector<PairedCase>& registry() {
    static std::vector<PairedCase> pairs;
    return pairs;
}

} // namespace

std::string CaseBenchmarkName(const PairedCase& pair) {
    return pair.name;
}

std::string BaselineBenchmarkName(const PairedCase& pair) {
    return pair.name + " :: baseline";
}

void AddPairedCase(PairedCase pair, BenchFunction caseFn, BenchFunction baselineFn,
                   const std::function<void(benchmark::internal::Benchmark*)>& configure) {
    auto* caseBench = benchmark::RegisterBenchmark(
        CaseBenchmarkName(pair).c_str(),
        [fn = std::move(caseFn)](benchmark::State& state) { fn(state); });
    auto* baselineBench = benchmark::RegisterBenchmark(
        BaselineBenchmarkName(pair).c_str(),
        [fn = std::move(baselineFn)](benchmark::State& state) { fn(state); });
    if (configure) {
        configure(caseBench);
        configure(baselineBench);
    }
    registry().push_back(std::move(pair));
}

const std::vector<PairedCase>& PairedCases() {
    return registry();
}

} // namespace vellaro::bench
