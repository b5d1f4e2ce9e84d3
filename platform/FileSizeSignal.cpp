/*
 * Sets one process-wide signal disposition.
 */
#include "platform/FileSizeSignal.h"

#include <csignal>

namespace vellaro {

void IgnoreFileSizeSignal() {
    // An ignored signal stays ignored across exec.
    [[maybe_unused]] const auto previous = std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace vellaro
