#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// The options of a command line (without the program name), or nothing when
// it is wrong; error then says why.
std::optional<RelayOptions> ParseRelayArguments(const std::vector<std::string>& args,
                                                std::string& error);

extern const char* const RelayUsage;

} // namespace vellaro
