#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace vellaro::bench {

// What a pair is held to: the case's median over the baseline's, and
// optionally an absolute limit on the case's median. Zero means no limit.
struct Goal {
    double maxRatio = 0;
    double maxSeconds = 0;
};

// How a pair's figure is taken from a run: its time per iteration, or a
// user counter (such as a process's resident memory in bytes).
enum class Measure { Time, Bytes };

// One row of the table: a case and the baseline it is compared with, both
// run in the same process so that their ratio holds on a busy machine.
struct PairedCase {
    std::string name;         // shown in the table
    std::string baselineName; // what the baseline does, for the legend
    Goal goal;
    Measure measure = Measure::Time;
    std::string counter; // the counter read when measure is Bytes
};

using BenchFunction = std::function<void(benchmark::State&)>;

// The benchmark names under which a pair's two sides are registered.
std::string CaseBenchmarkName(const PairedCase& pair);
std::string BaselineBenchmarkName(const PairedCase& pair);

// Registers both sides of pair with Google Benchmark and remembers the row.
// configure, when given, is applied to both benchmarks alike (time unit,
// iterations, manual timing), so that they are measured the same way.
void AddPairedCase(PairedCase pair, BenchFunction caseFn, BenchFunction baselineFn,
                   const std::function<void(benchmark::internal::Benchmark*)>& configure = {});

// Every pair registered so far, in the order of registration.
const std::vector<PairedCase>& PairedCases();

} // namespace vellaro::bench
