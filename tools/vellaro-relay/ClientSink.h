#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "PlaySink.h"
#include "relay/ClientRefusal.h"
#include "relay/Refusal.h"
#include "relay/RelayOptions.h"

namespace vellaro {

// An IRC client that the user runs, as the sink of the relay's plays: the
// client sends each text as the user's own message. It takes plays from the
// start; whether the client can play one is asked for each poke. The channel
// is the client's, so closing leaves nothing.
class ClientSink : public PlaySink {
    Q_OBJECT
public:
    // channel: the channel played into; budget: the most bytes of a text there.
    ClientSink(std::string channel, std::size_t budget)
        : channel_(std::move(channel)), budget_(budget) {}

    const std::string& channel() const final { return channel_; }
    std::size_t textBudget() const final { return budget_; }

    void start() override;
    // The client's refusal, with what to do about it, or nothing.
    std::optional<std::string> unavailable() override;
    // A text the client does not take abandons the plays under way; the next
    // poke asks the client again.
    bool sendText(const std::string& text) override;
    void close(const std::string& reason) override;

protected:
    // Whether the client can play now: it runs, is reached and is in the
    // channel. May change textBudget().
    virtual std::optional<ClientRefusal> check() = 0;
    // Hands one text to the client.
    virtual std::optional<ClientRefusal> say(const std::string& text) = 0;

    void setTextBudget(std::size_t budget) { budget_ = budget; }

    // The clock of a client's time-outs.
    using Clock = std::chrono::steady_clock;

private:
    std::string channel_;
    std::size_t budget_;
};

// A wait for the client given up since a termination signal came.
ClientRefusal StoppingRefusal();

// The sink for options.via, one of the clients, ready to start; a refusal
// when there is none to play through (no one WeeChat FIFO found).
std::variant<std::unique_ptr<ClientSink>, Refusal> MakeClientSink(const RelayOptions& options);

} // namespace vellaro
