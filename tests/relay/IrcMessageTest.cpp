/*
 * Checks how IRC lines are taken apart and how much room a line leaves for its text. Parsing is
 * compared field by field against a table. The budget is checked by building the longest line it
 * allows and measuring that, so PrivmsgTextBudget and PrivmsgLine must agree on the framing around
 * the text.
 */
#include "relay/IrcMessage.h"

#include <gtest/gtest.h>

using namespace vellaro;

namespace {

TEST(ParseIrcMessage, Lines) {
    struct Case {
        const char* line;
        const char* prefix;
        const char* command;
        std::vector<std::string> params;
    };
    // Only the first colon of the last parameter is a marker: "::-) " yields ":-) " with its
    // trailing space, and a lone ":" yields an empty parameter. Elsewhere a run of spaces
    // separates like one.
    const Case cases[] = {
        {"PING :irc.test", "", "PING", {"irc.test"}},
        {":irc.test 001 relay :Welcome to IRC", "irc.test", "001", {"relay", "Welcome to IRC"}},
        {":relay!~relay@127.0.0.1 JOIN :#art", "relay!~relay@127.0.0.1", "JOIN", {"#art"}},
        {":relay!~relay@127.0.0.1 JOIN #art", "relay!~relay@127.0.0.1", "JOIN", {"#art"}},
        {"@time=x :op!o@h KICK #art relay :bye", "op!o@h", "KICK", {"#art", "relay", "bye"}},
        {":a!b@c PRIVMSG #art ::-) ", "a!b@c", "PRIVMSG", {"#art", ":-) "}},
        {"ERROR :Closing link", "", "ERROR", {"Closing link"}},
        {"CMD  a   b", "", "CMD", {"a", "b"}},
        {"CMD a :", "", "CMD", {"a", ""}},
    };
    for (const Case& c : cases) {
        const auto message = ParseIrcMessage(c.line);
        ASSERT_TRUE(message.has_value()) << c.line;
        EXPECT_EQ(message->prefix, c.prefix) << c.line;
        EXPECT_EQ(message->command, c.command) << c.line;
        EXPECT_EQ(message->params, c.params) << c.line;
    }
    // Tags and a prefix do not make a message without a command after them.
    for (const char* none : {"", ":prefix", "@tags", "@tags :prefix"})
        EXPECT_FALSE(ParseIrcMessage(none).has_value()) << none;
}

TEST(IrcNames, Nicks) {
    EXPECT_EQ(PrefixNick("relay!~relay@127.0.0.1"), "relay");
    EXPECT_EQ(PrefixNick("irc.test"), "irc.test");
    // IRC's traditional case rules make [ and ] the capitals of { and }.
    EXPECT_TRUE(SameIrcName("Relay[1]", "relay{1}"));
    EXPECT_TRUE(SameIrcName("#Art", "#art"));
    EXPECT_FALSE(SameIrcName("relay", "relay_"));
}

TEST(PrivmsgTextBudget, TheRelayedLineFitsTheLimit) {
    const std::string source = "relay!~relay@127.0.0.1", channel = "#art";
    // The framing here takes 40 bytes: 24 for the colon, the 22-byte source and a space, and 16
    // for "PRIVMSG #art :" with CR LF. The budget is what IrcLineLimit leaves.
    const std::size_t budget = PrivmsgTextBudget(source, channel);
    // What the other members receive: exactly the limit.
    const std::string relayed = ":" + source + " " + PrivmsgLine(channel, std::string(budget, 'x'));
    EXPECT_EQ(relayed.size(), IrcLineLimit);
    EXPECT_EQ(PrivmsgLine(channel, "hi"), "PRIVMSG #art :hi\r\n");
    // Framing that uses up the limit gives zero, not an unsigned difference wrapped round to a
    // huge budget.
    EXPECT_EQ(PrivmsgTextBudget(std::string(600, 'a'), channel), 0u);

    // Through a client, the longest address that networks give: 105 bytes.
    EXPECT_EQ(LongestIrcSourceBytes, 105u);
    const std::size_t assumed = PrivmsgTextBudgetFor(LongestIrcSourceBytes, channel);
    EXPECT_EQ((":" + std::string(105, 'a') + " " + PrivmsgLine(channel, std::string(assumed, 'x')))
                  .size(),
              IrcLineLimit);
}

TEST(IsSafeIrcText, NoLineBreaksOrNul) {
    EXPECT_TRUE(IsSafeIrcText("\x03"
                              "04,01 \x02ok\xc3\xa9"));
    // The explicit length 3 keeps the NUL; built from the bare literal, the string would end at
    // "a".
    for (const std::string& bad :
         {std::string("a\rb"), std::string("a\nb"), std::string("a\0b", 3)})
        EXPECT_FALSE(IsSafeIrcText(bad));
}

} // namespace
