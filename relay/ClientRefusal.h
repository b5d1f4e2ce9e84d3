#pragma once

#include <string>

namespace vellaro {

// Why a play cannot go through the user's IRC client, and what the user can
// do about it. Both are fit for the log: what came from outside in them is
// shown by ShownText.
struct ClientRefusal {
    std::string reason;
    std::string advice;
    friend bool operator==(const ClientRefusal&, const ClientRefusal&) = default;

    // The reason and the advice in one line, as the relay's refusal says it.
    std::string said() const { return reason + "; " + advice; }
};

} // namespace vellaro
