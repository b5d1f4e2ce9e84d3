#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace vellaro {

// Durations a user gives, in milliseconds.
using Millis = std::chrono::milliseconds;
// Times on a monotonic clock, in microseconds: a DELAY of 1 ms counted in
// whole milliseconds could leave a gap of a few microseconds.
using Micros = std::chrono::microseconds;

// How fast a client may send without a server's flood protection stepping
// in: a short burst, then about one line a second, counted in lines and in
// bytes alike.
struct FloodLimits {
    int burstLines = 5;
    Millis linePeriod{1000};
    std::size_t burstBytes = 2048;
    std::size_t bytesPerSecond = 512;
};

// Keeps the lines a client sends within FloodLimits: two allowances that
// fill up over time, one in lines and one in bytes; a line goes once both
// hold enough for it.
class FloodPacer {
public:
    explicit FloodPacer(FloodLimits limits = {}) : limits_(limits) {}

    // The earliest time, now or later, at which a line of bytes may go.
    Micros earliest(std::size_t bytes, Micros now) const;

    // Counts a line of bytes sent at now. Lines that cannot wait (answers to
    // the server's pings) count too, and may overdraw the allowances.
    void sent(std::size_t bytes, Micros now);

private:
    Micros byteCost(std::size_t bytes) const;

    FloodLimits limits_;
    // When each allowance will be whole again if nothing more is sent; far in
    // the past while it is whole.
    Micros linesFullAt_{std::numeric_limits<std::int64_t>::min() / 2};
    Micros bytesFullAt_{std::numeric_limits<std::int64_t>::min() / 2};
};

} // namespace vellaro
