/*
 * Pins the exact request lines sent to the irssi script, and how its answers and socket errors
 * become refusals with a reason and advice.
 */
#include "relay/IrssiScript.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace vellaro;

namespace {

TEST(IrssiScript, Requests) {
    EXPECT_EQ(DefaultIrssiSocket("/home/ann"), "/home/ann/.irssi/vellaro.sock");
    // An empty network name is sent as "*", so the channel stays the third word.
    EXPECT_EQ(IrssiCheckRequest("", "#art"), "check * #art\n");
    EXPECT_EQ(IrssiCheckRequest("libera", "#art"), "check libera #art\n");
    // The text goes whole, its leading spaces and a leading "/" included.
    EXPECT_EQ(IrssiSayRequest("", "#art", "  /quit "), "say * #art   /quit \n");
}

TEST(IrssiScript, Answers) {
    // Only the exact "ok" means success; "OK" is quoted back as an unexpected answer.
    EXPECT_EQ(IrssiAnswerRefusal("ok"), std::nullopt);
    EXPECT_EQ(IrssiAnswerRefusal("refused not in #art")->reason, "irssi: not in #art");
    EXPECT_EQ(IrssiAnswerRefusal("OK")->reason, "irssi's script answered \"OK\"");
    EXPECT_EQ(IrssiSocketRefusal("/s", ENOENT).reason,
              "no socket /s: the script is not loaded in irssi");
    EXPECT_NE(IrssiSocketRefusal("/s", ENOENT).advice.find("/script load vellaro.pl"),
              std::string::npos);
    EXPECT_EQ(IrssiSocketRefusal("/s", ECONNREFUSED).reason,
              "irssi is not running: nothing listens on /s");
}

} // namespace
