/*
 * Turns the benchmark library's runs into one Markdown table row per paired case. The library
 * calls ReportContext first, then ReportRuns as results come in, then Finalize. ReportRuns files
 * results and errors under the benchmark's name, and Finalize looks them up through figureOf, so a
 * row depends only on the names its pair carries. Times are held in seconds until the format
 * helpers pick a unit. A row with a goal that fails or misses it clears allMet_, which nothing
 * here sets back.
 */
#include "TableReporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <thread>

namespace vellaro::bench {

namespace {

double secondsPerUnit(benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond:
        return 1e-9;
    case benchmark::kMicrosecond:
        return 1e-6;
    case benchmark::kMillisecond:
        return 1e-3;
    case benchmark::kSecond:
        break;
    }
    return 1;
}

// Keeps about three significant digits by dropping decimals as the value grows: 1.234 gives 1.23,
// 12.34 gives 12.3 and 123.4 gives 123.
std::string withDigits(double value, const char* unit) {
    char text[64];
    const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : 2;
    std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit);
    return text;
}

// Picks the largest unit that keeps the number at 1 or more, so 0.0025 s reads 2.50 ms; below a
// nanosecond it stays in ns.
std::string formatSeconds(double seconds) {
    if (seconds < 1e-6)
        return withDigits(seconds * 1e9, "ns");
    if (seconds < 1e-3)
        return withDigits(seconds * 1e6, "µs");
    if (seconds < 1)
        return withDigits(seconds * 1e3, "ms");
    return withDigits(seconds, "s");
}

std::string formatBytes(double bytes) {
    return withDigits(bytes / (1024.0 * 1024.0), "MiB");
}

std::string formatFigure(double value, Measure measure) {
    switch (measure) {
    case Measure::Bytes:
        return formatBytes(value);
    case Measure::BytesPerLine:
        return withDigits(value, "bytes a line");
    case Measure::Time:
    case Measure::Seconds:
        break;
    }
    return formatSeconds(value);
}

std::string formatRatio(double ratio) {
    char text[32];
    // Ratios under a tenth get a third decimal: 0.054 reads 0.054x rather than 0.05x.
    std::snprintf(text, sizeof text, ratio < 0.1 ? "%.3fx" : "%.2fx", ratio);
    return text;
}

// A limit of zero or less means there is none. With maxRatio 1.5 and maxSeconds 0.005 the text is
// "<= 1.5x, < 5.00 ms".
std::string describeGoal(const Goal& goal) {
    std::string text;
    if (goal.maxRatio > 0) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "<= %gx", goal.maxRatio);
        text = ratio;
    }
    if (goal.maxSeconds > 0) {
        if (!text.empty())
            text += ", ";
        text += "< " + formatSeconds(goal.maxSeconds);
    }
    return text.empty() ? "informational" : text;
}

bool isInformational(const Goal& goal) {
    return goal.maxRatio <= 0 && goal.maxSeconds <= 0;
}

std::string firstLineOf(const char* path, const std::string& prefix) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            return line;
    return {};
}

std::string cpuModel() {
    std::string line = firstLineOf("/proc/cpuinfo", "model name");
    const auto colon = line.find(':');
    // Skips the colon and the space after it. A line without a colon, or the empty one that stands
    // for no match, gives "unknown".
    return colon == std::string::npos ? "unknown" : line.substr(colon + 2);
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

} // namespace

bool TableReporter::ReportContext(const Context&) {
    // Has to be read here, before the benchmarks add their own load; Finalize reads it again for
    // the end figure.
    loadAtStart_ = loadAverage();
    GetErrorStream() << "Running the benchmarks (repetitions interleaved at random)...\n";
    return true;
}

void TableReporter::ReportRuns(const std::vector<Run>& report) {
    if (report.empty())
        return;
    const std::string& name = report.front().run_name.function_name;
    for (const Run& run : report) {
        if (run.error_occurred) {
            errors_[name] = run.error_message;
        } else if (run.run_type == Run::RT_Aggregate) {
            // The other aggregates, such as the mean, are dropped; the median overwrites the
            // single repetition stored earlier.
            if (run.aggregate_name == "median")
                results_[name] = run;
        } else if (!results_.count(name)) {
            // Kept until a median arrives; a single repetition has none.
            results_[name] = run;
        }
    }
    // Each benchmark reports its repetitions, then their aggregates.
    const bool last = errors_.count(name) || report.back().run_type == Run::RT_Aggregate ||
                      report.back().repetitions <= 1;
    if (last)
        GetErrorStream() << "  " << name << (errors_.count(name) ? ": " + errors_[name] : "")
                         << '\n';
}

TableReporter::Figure TableReporter::figureOf(const PairedCase& pair, bool baseline) const {
    const std::string& benchmarkName = baseline ? pair.baselineBenchmark : pair.caseBenchmark;
    // Errors are looked up first, so one failed repetition voids the benchmark even if another
    // left a result.
    if (const auto error = errors_.find(benchmarkName); error != errors_.end())
        return Figure{0, false, error->second};
    const auto found = results_.find(benchmarkName);
    if (found == results_.end())
        return Figure{0, false, "not run"};
    const Run& run = found->second;
    if (pair.measure != Measure::Time) {
        // Both figures can come from one benchmark under two counter names, as "window" and "bare"
        // do. Without a baselineCounter, the baseline uses the case's counter name.
        const std::string& name =
            baseline && !pair.baselineCounter.empty() ? pair.baselineCounter : pair.counter;
        const auto counter = run.counters.find(name);
        if (counter == run.counters.end())
            return Figure{0, false, "no counter " + name};
        return Figure{counter->second.value, true, {}};
    }
    // Manual and real-time benchmarks are judged by the wall clock, the rest
    // by processor time, which a busy machine disturbs less.
    const bool wall = !run.run_name.time_type.empty();
    const double value = wall ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
    // The adjusted time is per iteration in the run's own unit, so 2.5 in milliseconds becomes
    // 0.0025 s.
    return Figure{value * secondsPerUnit(run.time_unit), true, {}};
}

void TableReporter::Finalize() {
    std::ostream& out = GetOutputStream();
    out << "Machine: " << std::thread::hardware_concurrency() << " processors (nproc), "
        << cpuModel() << "; load average " << loadAtStart_ << " at start, " << loadAverage()
        << " at end";
    if (processor_ >= 0)
        out << "; run on processor " << processor_;
    out << ".\n\n";
    out << "| case | time | baseline | ratio | goal | met |\n";
    out << "|---|---|---|---|---|---|\n";
    for (const PairedCase& pair : PairedCases()) {
        const Figure caseFigure = figureOf(pair, false);
        const Figure baseFigure = figureOf(pair, true);
        // Only a pair with neither side run is left out. If just one side ran, the row is printed
        // as failed, and counts as a miss when it has a goal.
        if (!caseFigure.valid && !baseFigure.valid && caseFigure.error == "not run" &&
            baseFigure.error == "not run")
            continue; // filtered out
        out << "| " << pair.name << " | ";
        if (!caseFigure.valid || !baseFigure.valid) {
            const std::string error = !caseFigure.valid ? caseFigure.error : baseFigure.error;
            const bool informational = isInformational(pair.goal);
            out << "failed: " << error << " | | | " << describeGoal(pair.goal) << " | "
                << (informational ? "-" : "no") << " |\n";
            // A row without a goal cannot miss one.
            if (!informational)
                allMet_ = false;
            continue;
        }
        const double ratio = caseFigure.value / baseFigure.value;
        out << formatFigure(caseFigure.value, pair.measure) << " | "
            << formatFigure(baseFigure.value, pair.measure) << " (" << pair.baselineName << ") | "
            << formatRatio(ratio) << " | " << describeGoal(pair.goal) << " | ";
        const Goal& goal = pair.goal;
        if (isInformational(goal)) {
            out << "- |\n";
            continue;
        }
        // An absent limit counts as met. The ratio may equal its limit while the time must stay
        // below its own, matching the signs describeGoal prints.
        const bool ratioMet = goal.maxRatio <= 0 || ratio <= goal.maxRatio;
        const bool timeMet = goal.maxSeconds <= 0 || caseFigure.value < goal.maxSeconds;
        if (!ratioMet || !timeMet)
            allMet_ = false;
        // How far inside the goal: the tighter of its limits.
        double margin = 1e300;
        // A goal of 1.5 with a ratio of 1.2 gives a margin of 1.25. A ratio of 1.8 gives 0.83,
        // whose inverse is printed as 1.20x over.
        if (goal.maxRatio > 0)
            margin = std::min(margin, goal.maxRatio / ratio);
        // A case time of zero would divide by zero, so it leaves the margin as it was.
        if (goal.maxSeconds > 0 && caseFigure.value > 0)
            margin = std::min(margin, goal.maxSeconds / caseFigure.value);
        // With no finite limit to compare, the margin is still 1e300, and a plain yes replaces a
        // meaningless factor.
        if (ratioMet && timeMet && margin > 1e6)
            out << "yes |\n";
        else if (ratioMet && timeMet)
            out << "yes, " << formatRatio(margin) << " inside |\n";
        else
            out << "NO, " << formatRatio(1 / margin) << " over |\n";
    }
    out.flush();
}

} // namespace vellaro::bench
