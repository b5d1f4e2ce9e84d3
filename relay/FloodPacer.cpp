#include "relay/FloodPacer.h"

#include <algorithm>

namespace vellaro {

Micros FloodPacer::byteCost(std::size_t bytes) const {
    return Micros(std::int64_t(bytes) * 1000000 / std::int64_t(limits_.bytesPerSecond));
}

Micros FloodPacer::earliest(std::size_t bytes, Micros now) const {
    const Micros linePeriod = limits_.linePeriod;
    // A line may go once the allowance has room for it: the burst less this line.
    const Micros lineRoom = linePeriod * (limits_.burstLines - 1);
    const Micros byteRoom =
        byteCost(limits_.burstBytes) - std::min(byteCost(bytes), byteCost(limits_.burstBytes));
    return std::max({now, linesFullAt_ - lineRoom, bytesFullAt_ - byteRoom});
}

void FloodPacer::sent(std::size_t bytes, Micros now) {
    linesFullAt_ = std::max(linesFullAt_, now) + Micros(limits_.linePeriod);
    bytesFullAt_ = std::max(bytesFullAt_, now) + byteCost(bytes);
}

} // namespace vellaro
