#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vellaro {

// Why a play cannot go where it should: the reason goes back to the editor
// with the refused poke, the advice tells the user on stderr what to do.
struct SinkRefusal {
    std::string reason;
    std::string advice;
    friend bool operator==(const SinkRefusal&, const SinkRefusal&) = default;
};

// Where the texts of a play go: the user's IRC client, which says them in
// the channel as the user's own messages. Every sink gets its texts from the
// same scheduler; only the way to the channel differs.
class PlaySink {
public:
    virtual ~PlaySink() = default;

    // Whether a play may start now; asked for every poke while the editor
    // waits, so it answers within a few seconds.
    virtual std::optional<SinkRefusal> ready() = 0;

    // The most bytes one text may hold, so that nothing on the way splits it.
    virtual std::size_t textBudget() const = 0;

    // Hands one text (UTF-8, no CR, LF or NUL) to the client; a refusal when
    // it cannot take it.
    virtual std::optional<SinkRefusal> send(const std::string& text) = 0;
};

} // namespace vellaro
