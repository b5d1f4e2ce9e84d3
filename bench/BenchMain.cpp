#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "QuietProcessor.h"
#include "Suites.h"
#include "TableReporter.h"

#ifdef VELLARO_BENCH_QT
#include <QApplication>
#endif

namespace {

// Flags that make ratios hold on a shared machine: several short repetitions
// of every benchmark, interleaved at random, judged by their medians. Any of
// them given on the command line wins.
std::vector<std::string> defaultFlags() {
    return {"--benchmark_enable_random_interleaving=true", "--benchmark_repetitions=9",
            "--benchmark_min_time=0.1"};
}

bool given(const std::vector<char*>& args, const std::string& flag) {
    const std::string name = flag.substr(0, flag.find('='));
    for (const char* arg : args)
        if (std::string(arg).rfind(name, 0) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::vector<std::string> flags = defaultFlags();
    std::vector<char*> all = args;
    for (std::string& flag : flags)
        if (!given(args, flag))
            all.push_back(flag.data());
    int count = static_cast<int>(all.size());
    benchmark::Initialize(&count, all.data());
    if (benchmark::ReportUnrecognizedArguments(count, all.data()))
        return 2;
    const int processor = vellaro::bench::StayOnQuietProcessor();

    vellaro::bench::RegisterReaderBenchmarks();
    vellaro::bench::RegisterWriterBenchmarks();
    vellaro::bench::RegisterBoundsBenchmarks();
    vellaro::bench::RegisterRelayBenchmarks();
    vellaro::bench::RegisterRelayBytesBenchmarks();
    vellaro::bench::RegisterSaveDirectoryBenchmarks();
#ifdef VELLARO_BENCH_QT
    // Widgets need an application; the offscreen platform needs no display
    // and behaves alike on every machine.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    vellaro::bench::RegisterPainterBenchmarks();
    vellaro::bench::RegisterWindowBenchmarks();
    vellaro::bench::RegisterStartupBenchmarks();
    vellaro::bench::RegisterMemoryBenchmarks();
    vellaro::bench::RegisterLoadBenchmarks();
    vellaro::bench::RegisterBigDirectoryBenchmarks();
#endif
#ifdef VELLARO_RELAY_PACE_PATH
    vellaro::bench::RegisterRelayPaceBenchmarks();
#endif
#ifdef VELLARO_ANSILOVE_PATH
    vellaro::bench::RegisterPngBenchmarks();
    vellaro::bench::RegisterBatchBenchmarks();
#endif

    vellaro::bench::TableReporter reporter;
    reporter.setProcessor(processor);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.allGoalsMet() ? 0 : 1;
}
