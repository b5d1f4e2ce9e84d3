#include "relay/FloodPacer.h"

#include <algorithm>

namespace vellaro {

FloodPacer::Micros FloodPacer::byteCost(std::size_t bytes) const {
    return Micros(std::int64_t(bytes) * 1000000 / std::int64_t(limits_.bytesPerSecond));
}

Millis FloodPacer::earliest(std::size_t bytes, Millis now) const {
    const Micros linePeriod = limits_.linePeriod;
    // A line may go once the allowance has room for it: the burst less this line.
    const Micros lineRoom = linePeriod * (limits_.burstLines - 1);
    const Micros byteRoom =
        byteCost(limits_.burstBytes) - std::min(byteCost(bytes), byteCost(limits_.burstBytes));
    const Micros at = std::max({Micros(now), linesFullAt_ - lineRoom, bytesFullAt_ - byteRoom});
    // Round up, so that a line is never early.
    return std::chrono::ceil<Millis>(at);
}

void FloodPacer::sent(std::size_t bytes, Millis now) {
    linesFullAt_ = std::max(linesFullAt_, Micros(now)) + Micros(limits_.linePeriod);
    bytesFullAt_ = std::max(bytesFullAt_, Micros(now)) + byteCost(bytes);
}

} // namespace vellaro
