/*
 * Pins the run by reading each processor's idle ticks from /proc/stat twice, 300 ms apart, and
 * narrowing the calling thread's affinity to the allowed processor whose count grew most.
 * StayOnQuietProcessor must come first: it fills the two masks and the flag that ReleaseProcessor
 * and KeepProcessor share, and until it succeeds those two do nothing.
 */
#include "QuietProcessor.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vellaro::bench {

namespace {

// Idle time of each processor, from /proc/stat, in clock ticks.
std::vector<long long> idleTicks() {
    // Indexed by processor number; a number that /proc/stat leaves out below the highest one stays
    // at 0.
    std::vector<long long> idle;
    std::ifstream in("/proc/stat");
    std::string line;
    while (std::getline(in, line)) {
        // A digit must follow "cpu", so "cpu3 ..." passes while the summed "cpu  ..." line and the
        // other statistics are skipped.
        if (line.rfind("cpu", 0) != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9')
            continue;
        std::istringstream fields(line);
        std::string name;
        long long user = 0, nice = 0, system = 0, idleNow = 0;
        fields >> name >> user >> nice >> system >> idleNow;
        const int cpu = std::stoi(name.substr(3));
        if (cpu >= static_cast<int>(idle.size()))
            idle.resize(cpu + 1, 0);
        idle[cpu] = idleNow;
    }
    return idle;
}

cpu_set_t originalProcessors;
cpu_set_t chosenProcessor;
bool pinned = false;

} // namespace

int StayOnQuietProcessor() {
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) <= 1)
        return -1;
    originalProcessors = allowed;
    const std::vector<long long> before = idleTicks();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::vector<long long> after = idleTicks();
    int best = -1;
    long long bestIdle = -1;
    // The shorter sample sets the bound, in case a processor came or went between the two
    // readings.
    for (int cpu = 0; cpu < static_cast<int>(std::min(before.size(), after.size())); ++cpu) {
        if (cpu == 0 || !CPU_ISSET(cpu, &allowed))
            continue;
        const long long idle = after[cpu] - before[cpu];
        // A tie keeps the lower number, and starting from -1 lets a processor with no idle ticks
        // at all still be chosen.
        if (idle > bestIdle) {
            best = cpu;
            bestIdle = idle;
        }
    }
    if (best < 0)
        return -1;
    cpu_set_t only;
    CPU_ZERO(&only);
    CPU_SET(best, &only);
    if (::sched_setaffinity(0, sizeof only, &only) != 0)
        return -1;
    // Set only once the call has succeeded, so pinned implies that both masks are filled.
    chosenProcessor = only;
    pinned = true;
    return best;
}

void ReleaseProcessor() {
    if (pinned)
        ::sched_setaffinity(0, sizeof originalProcessors, &originalProcessors);
}

void KeepProcessor() {
    if (pinned)
        ::sched_setaffinity(0, sizeof chosenProcessor, &chosenProcessor);
}

} // namespace vellaro::bench
