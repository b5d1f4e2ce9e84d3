#include "RelayLog.h"

#include <cstdio>

namespace vellaro {

void Say(std::string_view text) {
    std::fprintf(stderr, "vellaro-relay: %.*s\n", int(text.size()), text.data());
    std::fflush(stderr);
}

int RefuseArguments(std::string_view reason) {
    Say(reason);
    // The usage in full would fill a service's journal at every failed start.
    std::fputs("see vellaro-relay --help\n", stderr);
    std::fflush(stderr);
    return WrongArgumentsStatus;
}

} // namespace vellaro
