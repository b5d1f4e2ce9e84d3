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
// user counter, of bytes (such as a process's resident memory), of seconds
// (such as a time measured inside the process a benchmark started) or of
// bytes in a line of text (a few hundred, shown as they are).
enum class Measure { Time, Bytes, Seconds, BytesPerLine };

// One row of the table: a case and the baseline it is compared with, both
// run in the same process so that their ratio holds on a busy machine.
struct PairedCase {
    std::string name;         // shown in the table
    std::string baselineName; // what the baseline does, shown beside its figure
    Goal goal;
    Measure measure = Measure::Time;
    std::string counter;         // the counter read when measure is Bytes or Seconds
    std::string baselineCounter; // the baseline's, when not the same
    // The benchmarks the row reads; AddPairedCase names them after the row.
    std::string caseBenchmark;
    std::string baselineBenchmark;
};

using BenchFunction = std::function<void(benchmark::State&)>;

// Registers both sides of pair with Google Benchmark and adds its row, which
// it returns. configure, when given, is applied to both benchmarks alike
// (time unit, iterations, manual timing), so that they are measured the same
// way.
PairedCase
AddPairedCase(PairedCase pair, BenchFunction caseFn, BenchFunction baselineFn,
              const std::function<void(benchmark::internal::Benchmark*)>& configure = {});

// Registers one benchmark whose runs give both of pair's figures, as its
// counters pair.counter and pair.baselineCounter, and adds the row, for a
// case and baseline that are measured together (taking turns, say).
void AddCounterPair(PairedCase pair, BenchFunction fn,
                    const std::function<void(benchmark::internal::Benchmark*)>& configure);

// Registers caseFn as pair's case and adds the row, whose baseline is the one
// measured for the row beside: the same runs, not a second set of them.
void AddCaseBeside(PairedCase pair, const PairedCase& beside, BenchFunction caseFn,
                   const std::function<void(benchmark::internal::Benchmark*)>& configure);

// Adds a row that reads benchmarks registered for another row, such as a
// second counter of the same runs.
void AddRow(PairedCase pair);

// Every row added so far, in order.
const std::vector<PairedCase>& PairedCases();

} // namespace vellaro::bench
