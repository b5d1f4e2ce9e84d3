/*
 * Sets the disposition of SIGXFSZ to ignored process-wide, which exec'd programs inherit.
 */
#include "platform/FileSizeSignal.h"

#include <csignal>

namespace vellaro {

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace vellaro
