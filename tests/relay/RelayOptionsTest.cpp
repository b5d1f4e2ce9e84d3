/*
 * Runs argument lists through ParseRelayArguments, which answers with RelayOptions or with a
 * Refusal that has a reason. A relay reaches its channel in one of several ways, chosen by --via
 * and direct IRC by default, and the way decides which options are required and which are refused.
 * The tests go from direct IRC to the clients, then to limits at their edges, and end with --pace
 * and --stop. The arguments are plain strings here, so reasons begin with the option and name no
 * file.
 */
#include "relay/RelayOptions.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace vellaro;

namespace {

// Splits on whitespace like a shell without quotes, so it cannot produce an argument that is empty
// or holds a space; cases needing one build their vector by hand.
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
        int timeout = 60;
    };
    // The default port depends on --tls: 6667 without it, 6697 with it, on whichever side of
    // --server the flag stands. A given port such as 7000 wins over both. In [::1]:6668 the
    // brackets separate address and port; a bare ::1 is taken whole as the host, not as a host
    // with port 1.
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
        // The streamed reason is evaluated only when the assertion fails; on success the variant
        // holds no Refusal and std::get would throw.
        ASSERT_TRUE(options) << c.args << ": " << std::get<Refusal>(parsed).reason;
        EXPECT_EQ(options->host, c.host) << c.args;
        EXPECT_EQ(options->port, c.port) << c.args;
        EXPECT_EQ(options->tls, c.tls) << c.args;
        EXPECT_EQ(options->service, c.service) << c.args;
        EXPECT_EQ(options->throttle, c.throttle) << c.args;
        EXPECT_EQ(options->timeoutSeconds, c.timeout) << c.args;
    }
    // Either flag is accepted alone, without the server, nick and channel that a normal start
    // requires.
    EXPECT_TRUE(std::get<RelayOptions>(ParseRelayArguments({"--help"})).help);
    EXPECT_TRUE(std::get<RelayOptions>(ParseRelayArguments({"--version"})).version);
}

TEST(RelayOptions, Refused) {
    // Written as vectors since some values hold spaces or a line break. After the incomplete
    // lists, the rows break one thing at a time: ports 0 and 65536 lie just outside 1 to 65535,
    // and a CR LF in the nick would end its IRC line early and make QUIT a command of its own.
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
        ASSERT_TRUE(std::holds_alternative<Refusal>(parsed)) << testing::PrintToString(args);
        EXPECT_FALSE(std::get<Refusal>(parsed).reason.empty());
    }
}

TEST(RelayOptions, ThroughAClient) {
    struct Case {
        const char* args;
        RelayVia via;
        const char* channel;
        const char* network;
        std::size_t prefixLength;
        bool themeColours;
    };
    // Channel and network stay empty for weechat, where --buffer names both at once. The prefix
    // length is 105 unless given, even for direct IRC, which refuses the option itself. The last
    // row names the default way explicitly.
    const Case cases[] = {
        {"--via weechat --buffer irc.libera.#art", RelayVia::Weechat, "", "", 105, false},
        {"--via weechat --buffer irc.libera.#art --fifo /f --prefix-length 40 --theme-colours",
         RelayVia::Weechat, "", "", 40, true},
        {"--via irssi --channel #art --network libera --socket /s", RelayVia::Irssi, "#art",
         "libera", 105, false},
        {"--via hexchat --channel #art --service other", RelayVia::Hexchat, "#art", "", 105, false},
        {"--via irc --server h --nick art --channel #art --theme-colours", RelayVia::Irc, "#art",
         "", 105, true},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseRelayArguments(words(c.args));
        const auto* options = std::get_if<RelayOptions>(&parsed);
        ASSERT_TRUE(options) << c.args << ": " << std::get<Refusal>(parsed).reason;
        EXPECT_EQ(options->via, c.via) << c.args;
        EXPECT_EQ(options->channel, c.channel) << c.args;
        EXPECT_EQ(options->network, c.network) << c.args;
        EXPECT_EQ(options->prefixLength, c.prefixLength) << c.args;
        EXPECT_EQ(options->themeColours, c.themeColours) << c.args;
        // Through a client, only the client's own flood queue paces.
        EXPECT_EQ(options->throttle, c.via == RelayVia::Irc) << c.args;
    }
}

// Each option of one way to the channel is refused with the others, saying so.
TEST(RelayOptions, RefusedWhereTheyDoNotApply) {
    struct Case {
        const char* args;
        const char* reason;
    };
    // The rows down to --prefix-length 50 give all that their way requires plus one stray option,
    // so the stray is the only thing left to refuse. Rows without --via are reported as --via irc,
    // the default. The rows after them have an unknown way, or a required or optional value that
    // is absent or malformed.
    const Case cases[] = {
        {"--via weechat --buffer irc.n.#a --server h", "--server does not apply to --via weechat"},
        {"--via irssi --channel #a --nick art", "--nick does not apply to --via irssi"},
        {"--via hexchat --channel #a --tls", "--tls does not apply to --via hexchat"},
        {"--via irssi --channel #a --timeout 5", "--timeout does not apply to --via irssi"},
        {"--via hexchat --channel #a --no-throttle",
         "--no-throttle does not apply to --via hexchat"},
        {"--via weechat --buffer irc.n.#a --channel #a",
         "--channel does not apply to --via weechat"},
        {"--via hexchat --channel #a --socket /s", "--socket does not apply to --via hexchat"},
        {"--server h --nick art --channel #a --buffer irc.n.#a",
         "--buffer does not apply to --via irc"},
        {"--server h --nick art --channel #a --prefix-length 50",
         "--prefix-length does not apply to --via irc"},
        {"--via mirc --channel #a", "--via mirc is not one of irc, weechat, irssi, hexchat"},
        {"--via weechat", "--via weechat needs --buffer irc.NETWORK.#CHANNEL"},
        {"--via weechat --buffer #art", "--buffer #art is not a buffer irc.NETWORK.#CHANNEL"},
        {"--via irssi", "--via irssi needs --channel"},
        {"--via hexchat --channel art", "--channel art is not a channel name"},
        {"--via irssi --channel #a --prefix-length 0",
         "--prefix-length 0 is not a number of bytes from 1 to 400"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseRelayArguments(words(c.args));
        ASSERT_TRUE(std::holds_alternative<Refusal>(parsed)) << c.args;
        EXPECT_EQ(std::get<Refusal>(parsed).reason, c.reason) << c.args;
    }
}

// The bounds at their edges: the longest --prefix-length is taken and the
// next refused; a byte that would end a line or a name early (NUL, BEL, CR,
// LF, a space, a comma in a channel's list) is refused in a channel's name,
// in a network's and in a buffer's, however the relay reaches the channel.
TEST(RelayOptions, BoundsAtTheirEdges) {
    using Args = std::vector<std::string>;
    const auto accepted = [](const Args& args) {
        return std::holds_alternative<RelayOptions>(ParseRelayArguments(args));
    };
    const auto parsed =
        ParseRelayArguments(Args{"--via", "irssi", "--channel", "#a", "--prefix-length", "400"});
    ASSERT_TRUE(std::holds_alternative<RelayOptions>(parsed));
    EXPECT_EQ(std::get<RelayOptions>(parsed).prefixLength, 400u);
    // One past the limit is refused, not cut down to 400.
    EXPECT_FALSE(accepted({"--via", "irssi", "--channel", "#a", "--prefix-length", "401"}));
    EXPECT_TRUE(accepted({"--via", "irssi", "--channel", "#a", "--prefix-length", "1"}));

    // Built with a count, as a string made from the literal "\0" would be empty and the NUL would
    // go untested.
    const std::string nul(1, '\0');
    for (const std::string& bad : {nul, std::string("\a"), std::string("\r"), std::string("\n"),
                                   std::string(" "), std::string(",")}) {
        // The byte stands in the middle, with valid text on both sides, so nothing but the byte
        // itself can make the name wrong. A comma there would turn it into a list of two channels,
        // as IRC's JOIN reads it.
        const std::string channel = "#a" + bad + "b";
        const std::string shown = testing::PrintToString(channel);
        EXPECT_FALSE(accepted({"--server", "h", "--nick", "art", "--channel", channel})) << shown;
        EXPECT_FALSE(accepted({"--via", "irssi", "--channel", channel})) << shown;
        EXPECT_FALSE(accepted({"--via", "hexchat", "--channel", channel})) << shown;
    }
    // BEL and comma are left out here; they are tried in channel names above. For weechat the byte
    // goes once into the network part of the buffer name and once to the end of its channel part.
    for (const std::string& bad : {nul, std::string("\r"), std::string("\n"), std::string(" ")}) {
        const std::string network = "net" + bad + "work";
        const std::string shown = testing::PrintToString(network);
        EXPECT_FALSE(accepted({"--via", "irssi", "--channel", "#a", "--network", network}))
            << shown;
        EXPECT_FALSE(accepted({"--via", "hexchat", "--channel", "#a", "--network", network}))
            << shown;
        EXPECT_FALSE(accepted({"--via", "weechat", "--buffer", "irc." + network + ".#a"})) << shown;
        EXPECT_FALSE(accepted({"--via", "weechat", "--buffer", "irc.net.#a" + bad})) << shown;
    }
    // The same names without the extra byte are accepted, so the refusals above are due to the
    // byte and not to the shape of the arguments.
    EXPECT_TRUE(accepted({"--via", "irssi", "--channel", "#a", "--network", "network"}));
    EXPECT_TRUE(accepted({"--via", "weechat", "--buffer", "irc.network.#a"}));
}

// A pace for any way to the channel; --stop with a service alone.
TEST(RelayOptions, PaceAndStop) {
    // Alternative 0 holds the pace, itself empty when none was given, and alternative 1 the reason
    // of a refusal. The return type is spelled out because the return statements differ in type
    // and a lambda cannot deduce a common one.
    const auto pace =
        [](const std::string& args) -> std::variant<std::optional<PaceLimit>, std::string> {
        const auto parsed = ParseRelayArguments(words(args));
        if (const auto* refusal = std::get_if<Refusal>(&parsed))
            return refusal->reason;
        return std::get<RelayOptions>(parsed).pace;
    };
    const std::string irc = "--server h --nick art --channel #art ";
    EXPECT_EQ(pace(irc), (std::variant<std::optional<PaceLimit>, std::string>(std::nullopt)));
    // LINES/SECONDS becomes a count and a window in milliseconds: 4/2 means 4 lines in 2000 ms. On
    // a refusal std::get<0> throws, which fails the test.
    EXPECT_EQ(std::get<0>(pace(irc + "--pace 4/2")), (PaceLimit{4, Millis(2000)}));
    EXPECT_EQ(std::get<0>(pace("--via irssi --channel #a --pace=1/1")),
              (PaceLimit{1, Millis(1000)}));
    for (const char* wrong : {"4", "4/", "/2", "0/2", "4/0", "4/2s", "a/b", "4:2", "3601/1"})
        EXPECT_EQ(std::get<1>(pace(irc + "--pace " + wrong)),
                  "--pace " + std::string(wrong) +
                      " is not LINES/SECONDS, each a whole number from 1 to 3600");

    // Stopping needs no server, nick or channel, and --service may go with it or be left out.
    const auto stop = ParseRelayArguments(words("--stop --service other"));
    ASSERT_TRUE(std::holds_alternative<RelayOptions>(stop));
    EXPECT_TRUE(std::get<RelayOptions>(stop).stop);
    EXPECT_EQ(std::get<RelayOptions>(stop).service, "other");
    EXPECT_TRUE(std::get<RelayOptions>(ParseRelayArguments(words("--stop"))).stop);
    // These options would make a valid start by themselves; beside --stop the first of them is
    // refused by name.
    const auto stray = ParseRelayArguments(words("--stop --server h --nick art --channel #art"));
    ASSERT_TRUE(std::holds_alternative<Refusal>(stray));
    EXPECT_EQ(std::get<Refusal>(stray).reason, "--server does not apply to --stop");
}

} // namespace
