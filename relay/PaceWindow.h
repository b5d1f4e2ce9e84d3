#pragma once

#include <cstddef>
#include <deque>

#include "relay/FloodPacer.h"

namespace vellaro {

// A channel's own flood rule, stricter than the server's: at most lines
// messages in any window of that length.
struct PaceLimit {
    int lines = 1;
    Millis window{1000};

    friend bool operator==(const PaceLimit&, const PaceLimit&) = default;
};

// Keeps messages within a PaceLimit: a message may go once the one lines
// messages before it is a whole window old.
class PaceWindow {
public:
    explicit PaceWindow(PaceLimit limit) : limit_(limit) {}

    // The earliest time, now or later, at which the next message may go.
    Micros earliest(Micros now) const;

    // Counts a message sent at now.
    void sent(Micros now);

private:
    PaceLimit limit_;
    std::deque<Micros> sent_; // the last limit_.lines messages, oldest first
};

} // namespace vellaro
