/*
 * Keeps a sliding window of send times; while fewer than limit_.lines are held, the next message
 * may go at once.
 */
#include "relay/PaceWindow.h"

#include <algorithm>

namespace vellaro {

Micros PaceWindow::earliest(Micros now) const {
    if (sent_.size() < std::size_t(limit_.lines))
        return now;
    return std::max(now, sent_.front() + Micros(limit_.window));
}

void PaceWindow::sent(Micros now) {
    sent_.push_back(now);
    if (sent_.size() > std::size_t(limit_.lines))
        sent_.pop_front();
}

} // namespace vellaro
