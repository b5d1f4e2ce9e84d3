/*
 * Checks how WeeChat's FIFO is found and spoken to: where to search, which FIFO to take, how
 * buffer names are split, how lines are written and how failures are worded. Paths, read states
 * and errno values are passed in as plain data, so no WeeChat has to run. Most tests walk a table
 * of inputs and expected results.
 */
#include "relay/WeechatFifo.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace vellaro;

namespace vellaro {
// GoogleTest finds this through the argument's namespace, so it has to stand in vellaro, outside
// the unnamed namespace below.
void PrintTo(const WeechatBuffer& buffer, std::ostream* out) {
    *out << buffer.network << " " << buffer.channel;
}
} // namespace vellaro

namespace {

TEST(WeechatFifoDirectories, WhereWeechatPutsItsFifo) {
    struct Case {
        WeechatEnvironment environment;
        std::vector<std::string> directories;
    };
    // The first string yields .weechat and, unless the third replaces it, .cache/weechat. The
    // second goes in front with /weechat added. The fourth is taken as it is, but of four parts
    // between colons only the last counts: "/c:/d:/k:/r" adds "/r". Empty strings add nothing, so
    // four of them give no directory at all.
    const Case cases[] = {
        {{"/home/ann", "/run/user/1000", "", ""},
         {"/run/user/1000/weechat", "/home/ann/.cache/weechat", "/home/ann/.weechat"}},
        {{"/home/ann", "", "/var/cache/ann", ""}, {"/var/cache/ann/weechat", "/home/ann/.weechat"}},
        {{"/home/ann", "", "", "/srv/wee"},
         {"/home/ann/.cache/weechat", "/home/ann/.weechat", "/srv/wee"}},
        // config:data:cache:runtime
        {{"/home/ann", "", "", "/c:/d:/k:/r"},
         {"/home/ann/.cache/weechat", "/home/ann/.weechat", "/r"}},
        {{"", "", "", ""}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeechatFifoDirectories(c.environment), c.directories);
}

TEST(IsWeechatFifoName, OnlyWeechatsNames) {
    // The bare name counts, or the name with an underscore and digits after it; an underscore
    // alone is not enough.
    for (const char* name : {"weechat_fifo", "weechat_fifo_1", "weechat_fifo_123456"})
        EXPECT_TRUE(IsWeechatFifoName(name)) << name;
    for (const char* name :
         {"weechat_fifo_", "weechat_fifo_12a", "weechat_fifo.old", "xweechat_fifo", "weechat", ""})
        EXPECT_FALSE(IsWeechatFifoName(name)) << name;
}

TEST(ChooseWeechatFifo, OneReadFifoOrAReasonToChoose) {
    const std::vector<std::string> searched{"/run/user/1/weechat", "/home/ann/.weechat"};
    const std::string a = "/run/user/1/weechat/weechat_fifo_10";
    const std::string b = "/home/ann/.weechat/weechat_fifo_20";

    // A FIFO left by a WeeChat that ended does not count beside a read one.
    EXPECT_EQ(std::get<std::string>(ChooseWeechatFifo({{a, false}, {b, true}}, searched)), b);

    // With two read FIFOs the search order does not decide; the user is told to name one.
    const auto several =
        std::get<ClientRefusal>(ChooseWeechatFifo({{a, true}, {b, true}}, searched));
    EXPECT_EQ(several.reason, "several WeeChat FIFOs: " + a + ", " + b);
    EXPECT_NE(several.advice.find("--fifo"), std::string::npos);

    // A lone FIFO without a reader is named in the reason, to tell it apart from finding none.
    const auto stale = std::get<ClientRefusal>(ChooseWeechatFifo({{a, false}}, searched));
    EXPECT_EQ(stale.reason, "WeeChat is not running: nothing reads " + a);

    const auto none = std::get<ClientRefusal>(ChooseWeechatFifo({}, searched));
    EXPECT_EQ(none.reason, "no WeeChat FIFO in /run/user/1/weechat, /home/ann/.weechat");
    EXPECT_NE(none.advice.find("/fifo enable"), std::string::npos);
}

TEST(WeechatFifoRefusal, SaysWhatIsMissing) {
    EXPECT_EQ(WeechatFifoRefusal("/f", ENOENT).reason, "the WeeChat FIFO /f is missing");
    // ENXIO is what a non-blocking open for writing gives when no process has the FIFO open for
    // reading.
    EXPECT_EQ(WeechatFifoRefusal("/f", ENXIO).reason, "WeeChat is not running: nothing reads /f");
    EXPECT_EQ(WeechatFifoRefusal("/f", EACCES).reason, "/f: Permission denied");
}

TEST(ParseWeechatBuffer, NetworkAndChannel) {
    struct Case {
        const char* name;
        std::optional<WeechatBuffer> buffer;
    };
    // The channel starts where a dot is followed by # or &, so both parts may hold dots:
    // "irc.my.net.&art" gives "my.net" and "&art". A missing network, a bare "#", another prefix
    // than "irc." and a space or line break give nothing.
    const Case cases[] = {
        {"irc.libera.#art", WeechatBuffer{"libera", "#art"}},
        {"irc.libera.#a.b", WeechatBuffer{"libera", "#a.b"}},
        {"irc.my.net.&art", WeechatBuffer{"my.net", "&art"}},
        {"irc.libera.art", std::nullopt},
        {"irc.#art", std::nullopt},
        {"irc.libera.#", std::nullopt},
        {"python.libera.#art", std::nullopt},
        {"irc.libera.#a b", std::nullopt},
        {"irc.libera.#a\nb", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseWeechatBuffer(c.name), c.buffer) << c.name;
}

TEST(WeechatSayLine, ATextNeverStartsACommand) {
    struct Case {
        std::string text;
        std::string line;
    };
    // \x0f is the IRC code that resets formatting; it shows nothing, yet keeps the text's first
    // character from being read as a command. Text starting with a \x03 colour code goes without
    // it. The literals are split because a hex escape would otherwise swallow the digits, or the
    // "b" of "bold", that follow.
    const Case cases[] = {
        // a colour code is no command character
        {"\x03"
         "01,00/quit",
         "irc.n.#a *\x03"
         "01,00/quit\n"},
        // "/" and any other command character WeeChat may be set to use,
        // ASCII or not
        {"/quit", "irc.n.#a *\x0f/quit\n"},
        {"//x", "irc.n.#a *\x0f//x\n"},
        {".quit", "irc.n.#a *\x0f.quit\n"},
        {"\xc2\xa7join #a", "irc.n.#a *\x0f\xc2\xa7join #a\n"},
        {"\xc3\xa9join #b", "irc.n.#a *\x0f\xc3\xa9join #b\n"},
        {"hello", "irc.n.#a *\x0fhello\n"},
        {"  lead", "irc.n.#a *\x0f  lead\n"},
        {"\x02"
         "bold",
         "irc.n.#a *\x0f\x02"
         "bold\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeechatSayLine("irc.n.#a", c.text), c.line) << c.text;
}

TEST(WeechatCheck, LinesAndWhatTheAnswersMean) {
    // The first line is bound to no particular buffer and only shows that WeeChat answers. The
    // second runs in the named buffer and touches one of two files, depending on whether its nick
    // list holds anyone.
    EXPECT_EQ(WeechatCheckLines("irc.n.#a", {"/r/1-alive", "/r/1-joined", "/r/1-parted"}),
              "*/exec -nosh -norc -bg touch /r/1-alive\n"
              "irc.n.#a */eval ${if:${buffer.nicklist_nicks_count}>0?"
              "/exec -nosh -norc -bg touch /r/1-joined:/exec -nosh -norc -bg touch /r/1-parted}\n");
    // The paths stand unquoted inside "${if:...?...:...}", where a space, colon, question mark or
    // "${" would change the meaning.
    EXPECT_TRUE(IsPlainPath("/run/user/1000/vellaro-relay-Ab12_x/3-alive"));
    for (const char* path : {"", "/tmp/a b", "/tmp/a:b", "/tmp/${x}", "/tmp/a?b"})
        EXPECT_FALSE(IsPlainPath(path)) << path;

    // The flags stand for the alive, joined and parted files having appeared. Joined is enough by
    // itself, even without alive.
    EXPECT_EQ(WeechatCheckRefusal("irc.n.#a", true, true, false), std::nullopt);
    EXPECT_EQ(WeechatCheckRefusal("irc.n.#a", false, true, false), std::nullopt);
    EXPECT_EQ(WeechatCheckRefusal("irc.n.#a", true, false, true)->reason,
              "WeeChat is not in the channel of irc.n.#a");
    EXPECT_EQ(WeechatCheckRefusal("irc.n.#a", true, false, true)->advice,
              "in WeeChat, /join #a in that buffer");
    // Alive without either of the others means that no buffer took the second line.
    EXPECT_EQ(WeechatCheckRefusal("irc.n.#a", true, false, false)->reason,
              "WeeChat has no buffer irc.n.#a");
    EXPECT_EQ(WeechatCheckRefusal("irc.n.#a", false, false, false)->reason,
              "WeeChat does not answer through its FIFO");
}

} // namespace
