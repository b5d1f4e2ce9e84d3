#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>

#include "PairedCase.h"

namespace vellaro::bench {

// Collects the median of every benchmark and, when the suite is done, prints
// one row per paired case: its median, its baseline's median, their ratio and
// the goal. A row without a goal is informational: it shows a cost beside a
// floor that it cannot come near by design. Progress goes to the error
// stream, the table to the output stream.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& report) override;
    void Finalize() override;

    // The processor the run was kept on, for the table's heading; -1 for
    // none.
    void setProcessor(int processor) { processor_ = processor; }

    // False when a row missed its goal, or one of the benchmarks of a row
    // with a goal failed.
    bool allGoalsMet() const { return allMet_; }

private:
    struct Figure {
        double value = 0; // seconds per iteration, or bytes
        bool valid = false;
        std::string error;
    };

    // The figure a row takes for its case, or for its baseline.
    Figure figureOf(const PairedCase& pair, bool baseline) const;

    // Per benchmark: its median, or its only repetition, or why it failed.
    std::map<std::string, Run> results_;
    std::map<std::string, std::string> errors_;
    std::string loadAtStart_;
    int processor_ = -1;
    bool allMet_ = true;
};

} // namespace vellaro::bench
