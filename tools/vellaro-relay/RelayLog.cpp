/*
 * Writes text to stderr after the program's name and flushes it.
 */
#include "RelayLog.h"

#include <cstdio>

namespace vellaro {

void Say(std::string_view text) {
    std::fprintf(stderr, "vellaro-relay: %.*s\n", int(text.size()), text.data());
    std::fflush(stderr);
}

} // namespace vellaro
