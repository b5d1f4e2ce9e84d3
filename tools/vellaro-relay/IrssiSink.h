#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "ClientSink.h"
#include "platform/FileDescriptor.h"

namespace vellaro {

// Plays through irssi, by way of the script vellaro.pl loaded in it and its
// UNIX socket. Each poke asks whether irssi is in the channel; each text of
// the play is a request of its own, with its answer, each over a connection
// of its own.
class IrssiSink : public ClientSink {
    Q_OBJECT
public:
    // socket: the script's socket; network: irssi's tag of the network, or
    // empty for the one where irssi is in channel; sourceBytes: the length
    // assumed for the user's "nick!user@host".
    IrssiSink(std::string socket, std::string network, std::string channel,
              std::size_t sourceBytes);

private:
    std::optional<ClientRefusal> check() override;
    std::optional<ClientRefusal> say(const std::string& text) override;
    std::optional<ClientRefusal> connect(Clock::time_point deadline);
    std::optional<ClientRefusal> ask(const std::string& request);

    std::string socket_;
    std::string network_;
    FileDescriptor connection_{-1};
};

} // namespace vellaro
