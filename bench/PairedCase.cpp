/*
 * Keeps the table's rows in one process-wide list and registers the benchmarks that they refer to.
 * A row and its benchmarks are linked by name alone, so names must be unique. The registering
 * functions fill in those names and end by calling AddRow.
 */
#include "PairedCase.h"

namespace vellaro::bench {

namespace {

// Built on first use, so it does not depend on the order in which static objects are initialised.
std::vector<PairedCase>& registry() {
    static std::vector<PairedCase> pairs;
    return pairs;
}

benchmark::internal::Benchmark* registerOne(const std::string& name, BenchFunction fn) {
    return benchmark::RegisterBenchmark(
        name.c_str(), [fn = std::move(fn)](benchmark::State& state) { fn(state); });
}

} // namespace

PairedCase AddPairedCase(PairedCase pair, BenchFunction caseFn, BenchFunction baselineFn,
                         const std::function<void(benchmark::internal::Benchmark*)>& configure) {
    pair.caseBenchmark = pair.name;
    pair.baselineBenchmark = pair.name + " :: baseline";
    auto* caseBench = registerOne(pair.caseBenchmark, std::move(caseFn));
    auto* baselineBench = registerOne(pair.baselineBenchmark, std::move(baselineFn));
    if (configure) {
        configure(caseBench);
        configure(baselineBench);
    }
    AddRow(pair);
    return pair;
}

// configure is called unconditionally here, so an empty function would throw.
void AddCounterPair(PairedCase pair, BenchFunction fn,
                    const std::function<void(benchmark::internal::Benchmark*)>& configure) {
    pair.caseBenchmark = pair.name;
    // One benchmark serves both sides; the two counters tell the figures apart.
    pair.baselineBenchmark = pair.name;
    configure(registerOne(pair.name, std::move(fn)));
    AddRow(std::move(pair));
}

void AddCaseBeside(PairedCase pair, const PairedCase& beside, BenchFunction caseFn,
                   const std::function<void(benchmark::internal::Benchmark*)>& configure) {
    pair.caseBenchmark = pair.name;
    pair.baselineBenchmark = beside.baselineBenchmark;
    configure(registerOne(pair.name, std::move(caseFn)));
    AddRow(std::move(pair));
}

void AddRow(PairedCase pair) {
    registry().push_back(std::move(pair));
}

// A later AddRow may reallocate the list, so do not keep references to its elements while rows are
// still being added.
const std::vector<PairedCase>& PairedCases() {
    return registry();
}

} // namespace vellaro::bench
