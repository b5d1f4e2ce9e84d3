#pragma once

#include <string>

namespace vellaro {

// Why the relay refuses something (a command line, a poke, a file, a start),
// in words for its log. Whatever can fail returns std::variant<T, Refusal>,
// or std::optional<Refusal> when it has nothing else to give.
struct Refusal {
    std::string reason;
    friend bool operator==(const Refusal&, const Refusal&) = default;
};

} // namespace vellaro
