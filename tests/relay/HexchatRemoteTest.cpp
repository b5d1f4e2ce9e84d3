#include "relay/HexchatRemote.h"

#include <gtest/gtest.h>

#include "relay/IrcMessage.h"

using namespace vellaro;

namespace {

TEST(HexchatRemote, SaysTextAsText) {
    EXPECT_EQ(HexchatSayCommand("/quit"), "say /quit");
    EXPECT_EQ(HexchatSayCommand("  lead"), "say   lead");
}

TEST(HexchatRemote, ItsOwnSplitLimit) {
    // 512 less ":nick!user@host PRIVMSG #art :" and CR LF, with 74 bytes for
    // a user and host it does not know yet.
    EXPECT_EQ(HexchatSayLimit(7, "#art"), 411u);
    EXPECT_EQ(HexchatSayLimit(30, "#art"), 388u);
    // A nick of 30 leaves HexChat one byte less than the longest address.
    EXPECT_EQ(PrivmsgTextBudgetFor(LongestIrcSourceBytes, "#art"), 389u);
    EXPECT_EQ(HexchatSayLimit(500, "#art"), 0u);
}

} // namespace
