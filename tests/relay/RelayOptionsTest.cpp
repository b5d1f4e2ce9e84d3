/*
 * Feeds command lines to ParseRelayArguments and looks at which half of the returned variant comes
 * back, RelayOptions or Refusal. The accepted lines are compared field by field with the expected
 * host, port, TLS, service, throttle and timeout values. The refused ones need only give some
 * reason, so its wording may change freely.
 */
#include "RelayOptions.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace vellaro;

namespace {

// Splits at any run of blanks, so a command line in the accepted table cannot hold an argument
// with a space in it. The refused cases are written as ready lists because some of them need a
// space or a line break inside one argument.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

TEST(RelayOptions, Accepted) {
    struct Case {
        const char* args;
        const char* host;
        int port;
        bool tls;
        const char* service;
        bool throttle;
        // What a row expects when it leaves this out, thus the timeout of a command line without
        // --timeout; only the last row overrides it, with 5.
        int timeout = 60;
    };
    // The rows pin the default port, 6667 in plain and 6697 with --tls, and that a port given with
    // the host wins over both, as 7000 does. An IPv6 host loses its brackets, and a bare ::1 is
    // taken whole, its last colon not starting a port.
    const Case cases[] = {
        {"--server irc.example.net --nick art --channel #art", "irc.example.net", 6667, false,
         "mIRC", true},
        {"--server irc.example.net:7000 --nick art --channel #art --tls", "irc.example.net", 7000,
         true, "mIRC", true},
        {"--tls --server irc.example.net --nick art --channel &art --service other --no-throttle",
         "irc.example.net", 6697, true, "other", false},
        {"--server [::1]:6668 --nick art --channel #art", "::1", 6668, false, "mIRC", true},
        {"--server [::1] --nick art --channel #art", "::1", 6667, false, "mIRC", true},
        {"--server ::1 --nick art --channel #art", "::1", 6667, false, "mIRC", true},
        {"--server h --nick art --channel #art --tls --ca-file /ca.pem", "h", 6697, true, "mIRC",
         true},
        {"--server h --nick art --channel #art --timeout 5", "h", 6667, false, "mIRC", true, 5},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseRelayArguments(words(c.args));
        const auto* options = std::get_if<RelayOptions>(&parsed);
        // Must be an ASSERT, since the lines below dereference options. The Refusal is fetched
        // only when the check fails, which is when the variant holds one.
        ASSERT_TRUE(options) << c.args << ": " << std::get<Refusal>(parsed).reason;
        EXPECT_EQ(options->host, c.host) << c.args;
        EXPECT_EQ(options->port, c.port) << c.args;
        EXPECT_EQ(options->tls, c.tls) << c.args;
        EXPECT_EQ(options->service, c.service) << c.args;
        EXPECT_EQ(options->throttle, c.throttle) << c.args;
        EXPECT_EQ(options->timeoutSeconds, c.timeout) << c.args;
    }
    // Neither needs a server, nick or channel beside it. Were one refused, std::get would throw
    // and so fail the test.
    EXPECT_TRUE(std::get<RelayOptions>(ParseRelayArguments({"--help"})).help);
    EXPECT_TRUE(std::get<RelayOptions>(ParseRelayArguments({"--version"})).version);
}

TEST(RelayOptions, Refused) {
    // Apart from the empty one, each row spoils a valid command line in one way, so a refusal
    // points at one rule. 0 and 65536 lie just outside the port range, and --ca-file is refused
    // here only for want of --tls.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--server", "h", "--nick", "art"},
        {"--server", "h", "--channel", "#art"},
        {"--nick", "art", "--channel", "#art"},
        {"--server", "h", "--nick", "art", "--channel"},
        {"--server", "h:0", "--nick", "art", "--channel", "#art"},
        {"--server", "h:65536", "--nick", "art", "--channel", "#art"},
        {"--server", "h:x", "--nick", "art", "--channel", "#art"},
        {"--server", ":6667", "--nick", "art", "--channel", "#art"},
        {"--server", "[::1", "--nick", "art", "--channel", "#art"},
        {"--server", "h", "--nick", "a rt", "--channel", "#art"},
        {"--server", "h", "--nick", "art\r\nQUIT", "--channel", "#art"},
        {"--server", "h", "--nick", "art", "--channel", "art"},
        {"--server", "h", "--nick", "art", "--channel", "#a,#b"},
        {"--server", "h", "--nick", "art", "--channel", "#a b"},
        {"--server", "h", "--nick", "art", "--channel", "#"},
        {"--server", "h", "--nick", "art", "--channel", "#art", "--ca-file", "/ca.pem"},
        {"--server", "h", "--nick", "art", "--channel", "#art", "--password", "x"},
        {"--server", "h", "--nick", "art", "--channel", "#art", "--timeout", "0"},
        {"--server", "h", "--nick", "art", "--channel", "#art", "--timeout", "2s"},
        {"--server", "h", "--nick", "art", "--channel", "#art", "--timeout", "-1"},
    };
    for (const auto& args : cases) {
        const auto parsed = ParseRelayArguments(args);
        // Stops at the first row that is accepted, as the next line needs a Refusal to read.
        // PrintToString escapes the line break in one of the nicks.
        ASSERT_TRUE(std::holds_alternative<Refusal>(parsed)) << testing::PrintToString(args);
        EXPECT_FALSE(std::get<Refusal>(parsed).reason.empty());
    }
}

} // namespace
