/*
 * Checks ParsePlayCommand against two tables: data that must give an exact path and delay, and
 * data that must give a refusal with a reason.
 */
#include "relay/PlayCommand.h"

#include <gtest/gtest.h>
#include <string>

using namespace vellaro;

namespace {

// The default delay equals the one the parser gives when the data names none.
struct Case {
    std::string data;
    std::string path; // empty: refused
    std::uint32_t delay = 1000;
};

TEST(PlayCommand, Accepted) {
    // The last space divides path from delay, so a path may hold spaces once a delay or a trailing
    // space follows it. Strings with a zero byte are given their length, or they would be cut
    // there before the parser saw them.
    const Case cases[] = {
        {std::string("/play /art/~vellro.tmp 1000\0", 28), "/art/~vellro.tmp", 1000},
        {"/play /art/~vellro.tmp 250", "/art/~vellro.tmp", 250},
        // an empty Delay field: nothing after the last space
        {std::string("/play /art/~vellro.tmp \0", 24), "/art/~vellro.tmp", 1000},
        {"/play /art/~vellro.tmp 0", "/art/~vellro.tmp", 0},
        {"/play //~vellro.tmp 0000000007", "//~vellro.tmp", 7},
        {"/play /my art/old pics/~vellro.tmp 30", "/my art/old pics/~vellro.tmp", 30},
        {"/play /my art/~vellro.tmp ", "/my art/~vellro.tmp", 1000},
        // one word: the path alone
        {"/play /art/~vellro.tmp", "/art/~vellro.tmp", 1000},
        {"/PLAY   /art/x 5", "/art/x", 5},
        // the data ends at the first zero byte
        {std::string("/play /a 5\0/play /b 6", 21), "/a", 5},
        {"/play /a 2147483647", "/a", 2147483647},
        {"/play caf\xe9 1", "caf\xe9", 1},
    };
    for (const Case& c : cases) {
        const auto parsed = ParsePlayCommand(c.data);
        ASSERT_TRUE(std::holds_alternative<PlayCommand>(parsed)) << c.data;
        EXPECT_EQ(std::get<PlayCommand>(parsed), (PlayCommand{c.path, c.delay})) << c.data;
    }
}

TEST(PlayCommand, Refused) {
    // "/play /my file.txt" fails because "file.txt" is taken as the delay. A delay is digits only,
    // up to 2147483647; one more is refused, and so is a number too long for any integer type,
    // rather than wrapping round.
    const std::string cases[] = {
        "",
        std::string("\0/play /a 5", 11),
        "/say hello",
        "/playx /a 5",
        "play /a 5",
        " /play /a 5",
        "/play",
        "/play ",
        "/play    ",
        "/play /a 1.5",
        "/play /a -5",
        "/play /a +5",
        "/play /a 5ms",
        "/play /a 0x10",
        "/play /my file.txt",
        "/play /a 2147483648",
        "/play /a 99999999999999999999999",
    };
    for (const std::string& data : cases) {
        const auto parsed = ParsePlayCommand(data);
        ASSERT_TRUE(std::holds_alternative<Refusal>(parsed)) << data;
        EXPECT_FALSE(std::get<Refusal>(parsed).reason.empty()) << data;
    }
}

} // namespace
