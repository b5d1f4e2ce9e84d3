#pragma once

#include <benchmark/benchmark.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vellaro::bench {

// Measures of processes the benchmarks start, their error output thrown
// away: on Qt's offscreen platform, with the display variables removed, or
// in the environment given (an X session's).

// This process's variables without those that name a display or a Qt
// platform.
std::vector<std::string> DisplaylessEnvironment();

// DisplaylessEnvironment on Qt's offscreen platform: where the programs
// started run unless told otherwise.
std::vector<std::string> OffscreenEnvironment();

// A process's memory as the kernel counts it.
struct ProcessMemory {
    std::int64_t residentBytes = 0; // VmRSS
    std::int64_t peakBytes = 0;     // VmHWM, the most it was ever resident
};

// Starts program in directory in environment, with its output thrown away; waits until its resident
// memory has stayed the same for a while (it has started up, shown its window and gone idle), reads
// its memory and kills it. Nothing when it could not be started or ended early.
std::optional<ProcessMemory>
MeasureIdleProcess(const std::string& program, const std::string& directory,
                   const std::vector<std::string>& environment = OffscreenEnvironment());

// Starts program with argument (none when empty) in directory in
// environment and waits until it writes a line to standard output;
// the seconds that took, from just before the start. Nothing when it ended or
// took more than twenty seconds first.
std::optional<double>
TimeUntilFirstLine(const std::string& program, const std::string& argument,
                   const std::string& directory,
                   const std::vector<std::string>& environment = OffscreenEnvironment());

// Runs program with arguments in directory on the offscreen platform, its
// output thrown away, and waits for it to end; the seconds from just before
// the start until it ended. Nothing when it could not be started, failed or
// took more than twenty seconds.
std::optional<double> TimeUntilExit(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& directory);

// Per iteration of state, one whole conversion "vellaro-convert INPUT out.txt"
// in directory, as a script runs it, timed by the wall clock (manual time);
// state skips with an error when one fails.
void TimeConversions(benchmark::State& state, const std::string& input,
                     const std::string& directory);

// Runs program with arguments in directory on the offscreen platform and
// returns what it wrote to standard output. Nothing when it could not be
// started, failed, or did not end within timeoutSeconds.
std::optional<std::string> RunForOutput(const std::string& program,
                                        const std::vector<std::string>& arguments,
                                        const std::string& directory, int timeoutSeconds);

} // namespace vellaro::bench
