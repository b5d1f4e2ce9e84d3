#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "Refusal.h"

namespace vellaro {

struct RelayOptions {
    std::string host;
    std::uint16_t port = 0; // 6667, or 6697 with TLS, when not given
    std::string nick;
    std::string channel;
    bool tls = false;
    std::string caFile; // a private authority's certificates, PEM
    std::string service = "mIRC";
    bool throttle = true;
    int timeoutSeconds = 60; // for the server's welcome, and for its answer to a PING
    bool help = false;
    bool version = false;
};

// The options of a command line (without the program name), or why it is wrong.
std::variant<RelayOptions, Refusal> ParseRelayArguments(const std::vector<std::string>& args);

extern const char* const RelayUsage;

} // namespace vellaro
