/*
 * Follows configuration text on its way to relay options. ParseRelayConfig turns setting lines
 * into RelayArguments that carry their text, their origin as file:line and the file's directory.
 * ParseRelayArguments judges them together with the command line's arguments, whose origin is
 * empty, and yields RelayOptions or a Refusal. ExpandRelayConfigs does the reading from disk and
 * puts a file's arguments where its --config stood. Order matters, since a later argument
 * overrides an earlier one.
 */
#include "relay/RelayConfig.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TempDir.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

std::vector<std::string> texts(const std::vector<RelayArgument>& arguments) {
    std::vector<std::string> all;
    for (const RelayArgument& argument : arguments)
        all.push_back(argument.text);
    return all;
}

// The options of a configuration text followed by a command line, or the refusal's reason.
std::variant<RelayOptions, std::string> parse(const std::string& config,
                                              const std::vector<std::string>& after = {}) {
    const auto lines = ParseRelayConfig(config, "/home/ann/.config/vellaro/relay.conf");
    if (const auto* refusal = std::get_if<Refusal>(&lines))
        return refusal->reason;
    std::vector<RelayArgument> arguments = std::get<std::vector<RelayArgument>>(lines);
    // Empty origin and directory mark a command-line argument: its refusal gets no file prefix and
    // its relative path stays as written.
    for (const std::string& text : after)
        arguments.push_back(RelayArgument{text, {}, {}});
    const auto parsed = ParseRelayArguments(arguments);
    if (const auto* refusal = std::get_if<Refusal>(&parsed))
        return refusal->reason;
    return std::get<RelayOptions>(parsed);
}

const std::string Minimal = "server = h\nnick = art\nchannel = #art\n";

TEST(RelayConfig, LinesBecomeArguments) {
    struct Case {
        std::string text;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"", {}},
        {"\n \n\t\n", {}},
        {"# a comment\n; another\n  # indented\n", {}},
        {"server = irc.example.net:6697\n", {"--server=irc.example.net:6697"}},
        {"  nick\t=\tart  \r\ntls\r\n", {"--nick=art", "--tls"}},
        {"channel = #art", {"--channel=#art"}}, // no line end; # is no comment after =
        {"service=a=b\n", {"--service=a=b"}},
        {"nick = a b\n", {"--nick=a b"}},       // the parser refuses it, naming the line
        {"via = weechat\n", {"--via=weechat"}}, // any key: the parser judges it
    };
    for (const Case& c : cases) {
        const auto parsed = ParseRelayConfig(c.text, "r.conf");
        const auto* arguments = std::get_if<std::vector<RelayArgument>>(&parsed);
        ASSERT_TRUE(arguments) << c.text << ": " << std::get<Refusal>(parsed).reason;
        EXPECT_EQ(texts(*arguments), c.arguments) << c.text;
    }

    // Comments and blank lines yield no argument but still count: nick is on the third line, so
    // its origin ends in :3.
    const auto parsed = ParseRelayConfig("# servers\n\nnick = art\n", "conf.d/r.conf");
    const auto& arguments = std::get<std::vector<RelayArgument>>(parsed);
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_EQ(arguments[0].origin, "conf.d/r.conf:3");
    EXPECT_EQ(arguments[0].directory, "conf.d");
}

TEST(RelayConfig, WrongLinesAreNamed) {
    // The NUL case passes its length of 11, since a plain literal would end at the NUL and look
    // like a valid nick = a.
    const std::pair<std::string, std::string> cases[] = {
        {"nick = art\n= x\n", "r.conf:2: no key before ="},
        {"\n\n--server = h\n", "r.conf:3: the key --server is written without the leading -"},
        {"server name = h\n", "r.conf:1: server name is not a key"},
        {"nick = art\nnick =\n", "r.conf:2: nick = has no value"},
        {"config = other.conf\n", "r.conf:1: config cannot be given in a configuration file"},
        {std::string("nick = a\0b\n", 11), "r.conf:1: holds a NUL byte"},
    };
    for (const auto& [text, reason] : cases) {
        const auto parsed = ParseRelayConfig(text, "r.conf");
        ASSERT_TRUE(std::holds_alternative<Refusal>(parsed)) << text;
        EXPECT_EQ(std::get<Refusal>(parsed).reason.substr(0, reason.size()), reason) << text;
    }
}

TEST(RelayConfig, TheParserNamesTheLineOfAWrongOption) {
    const std::string file = "/home/ann/.config/vellaro/relay.conf:";
    const std::pair<std::string, std::string> cases[] = {
        {Minimal + "tls = yes\n", file + "4: --tls takes no value"},
        {"server = h\nnick\nchannel = #art\n", file + "2: --nick needs a value"},
        {Minimal + "nik = art\n", file + "4: unknown argument --nik=art"},
        {"server = h\nnick = a b\nchannel = #art\n", file + "2: --nick a b is not a nickname"},
        {"server = h:x\nnick = art\nchannel = #art\n", file + "1: --server h:x is not HOST[:PORT]"},
        {Minimal + "timeout = 0\n", file + "4: --timeout 0 is not a number"},
        {Minimal + "ca-file = ca.pem\n", file + "4: --ca-file needs --tls"},
        // The line that counts is the last one giving the option.
        {"nick = art\n" + Minimal + "nick = b c\n", file + "5: --nick b c"},
        {"server = h\nchannel = #art\n", "--server, --nick and --channel are required"},
    };
    for (const auto& [config, reason] : cases) {
        const auto parsed = parse(config);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << config;
        EXPECT_EQ(std::get<std::string>(parsed).substr(0, reason.size()), reason) << config;
    }
    // A wrong value given on the command line names no file.
    EXPECT_EQ(std::get<std::string>(parse(Minimal, {"--nick", "b c"})),
              "--nick b c is not a nickname");
}

TEST(RelayConfig, APaceInTheFile) {
    EXPECT_EQ(std::get<RelayOptions>(parse(Minimal + "pace = 4/2\n")).pace,
              (PaceLimit{4, Millis(2000)}));
    EXPECT_EQ(std::get<std::string>(parse(Minimal + "pace = 4:2\n")),
              "/home/ann/.config/vellaro/relay.conf:4: --pace 4:2 is not LINES/SECONDS, each a "
              "whole number from 1 to 3600");
}

TEST(RelayConfig, TheCommandLineAfterTheFileOverridesIt) {
    // --server=k replaces the file's h:7000 as a whole, port included. The tls line is not
    // overridden, so with no port given the default becomes 6697, the one for TLS.
    const auto options =
        std::get<RelayOptions>(parse("server = h:7000\nnick = a b\nchannel = #file\ntls\n",
                                     {"--nick", "art", "--channel=#line", "--server=k"}));
    EXPECT_EQ(options.nick, "art"); // the file's wrong nick is never judged
    EXPECT_EQ(options.channel, "#line");
    EXPECT_EQ(options.host, "k");
    EXPECT_EQ(options.port, 6697);
    EXPECT_TRUE(options.tls);
}

TEST(RelayConfig, RelativePathsAreTheFilesDirectory) {
    // A relative path is joined to the directory its argument carries, so the result does not
    // depend on where the relay is started; an absolute path is kept.
    const auto options = std::get<RelayOptions>(
        parse(Minimal + "tls\npassword-file = libera.password\nca-file = /etc/ssl/ca.pem\n"));
    EXPECT_EQ(options.passwordFile, "/home/ann/.config/vellaro/libera.password");
    EXPECT_EQ(options.caFile, "/etc/ssl/ca.pem");
    // The command line's are the current directory's, as they are.
    EXPECT_EQ(std::get<RelayOptions>(parse(Minimal, {"--password-file", "pw"})).passwordFile, "pw");
    // No shell has seen this value, so ~ is an ordinary directory name and the path counts as
    // relative.
    EXPECT_EQ(std::get<RelayOptions>(parse(Minimal + "password-file = ~/pw\n")).passwordFile,
              "/home/ann/.config/vellaro/~/pw");
}

TEST(RelayConfig, ConfigFilesStandWhereTheyAreGiven) {
    TempDir dir;
    WriteFileBytes(dir.file("a.conf"), "nick = first\nchannel = #a\n");
    WriteFileBytes(dir.file("b.conf"), "nick = second\n");
    // Both spellings of --config are replaced in place. Indexes 0 and 1 come from the command
    // line, 2 and 3 from the two lines of a.conf, 4 from b.conf and 5 from the command line again,
    // which is why origins are checked at 2, 4 and 5.
    const auto expanded = ExpandRelayConfigs({"--nick", "early", "--config", dir.file("a.conf"),
                                              "--config=" + dir.file("b.conf"), "--tls"});
    const auto& arguments = std::get<std::vector<RelayArgument>>(expanded);
    EXPECT_EQ(texts(arguments),
              (std::vector<std::string>{"--nick", "early", "--nick=first", "--channel=#a",
                                        "--nick=second", "--tls"}));
    EXPECT_EQ(arguments[2].origin, dir.file("a.conf") + ":1");
    EXPECT_EQ(arguments[4].origin, dir.file("b.conf") + ":1");
    EXPECT_EQ(arguments[5].origin, "");
}

TEST(RelayConfig, FilesThatCannotBeRead) {
    TempDir dir;
    // The newline, tls and newline at the end take 5 bytes, so the file is exactly as large as the
    // limit allows. Finding --tls there shows that nothing was cut off.
    WriteFileBytes(dir.file("full.conf"), std::string(MaxRelayConfigBytes - 5, '#') + "\ntls\n");
    EXPECT_EQ(texts(std::get<std::vector<RelayArgument>>(
                  ExpandRelayConfigs({"--config", dir.file("full.conf")}))),
              std::vector<std::string>{"--tls"});
    WriteFileBytes(dir.file("large.conf"), std::string(MaxRelayConfigBytes + 1, '#'));
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--config", dir.file("large.conf")}, dir.file("large.conf") + ": larger than 64 KiB"},
        {{"--config", "/dev/zero"}, "/dev/zero: not a regular file"},
        {{"--config", dir.file("none.conf")},
         dir.file("none.conf") + ": No such file or directory"},
        {{"--config", dir.path()}, dir.path() + ": not a regular file"},
        {{"--tls", "--config"}, "--config needs a value"},
        {{"--config="}, "--config needs a value"},
    };
    for (const auto& [args, reason] : cases) {
        const auto expanded = ExpandRelayConfigs(args);
        ASSERT_TRUE(std::holds_alternative<Refusal>(expanded)) << reason;
        EXPECT_EQ(std::get<Refusal>(expanded).reason.substr(0, reason.size()), reason);
    }
}

// Whoever may change the file chooses the server and the password file.
TEST(RelayConfig, OnlyAFileThatNoOneElseCanChange) {
    TempDir dir;
    const std::string path = dir.file("r.conf");
    WriteFileBytes(path, "tls\n");
    const auto expandedWith = [&](mode_t mode) {
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return ExpandRelayConfigs({"--config", path});
    };
    for (const mode_t mode : {0600, 0644, 0400, 0444})
        EXPECT_TRUE(std::holds_alternative<std::vector<RelayArgument>>(expandedWith(mode)))
            << std::oct << mode;
    // A write bit for either group or others is enough to refuse: 0620 has the one, 0602 the
    // other. Read bits do not matter, as 0644 and 0444 pass above.
    for (const mode_t mode : {0620, 0602, 0666, 0660})
        EXPECT_TRUE(std::holds_alternative<Refusal>(expandedWith(mode))) << std::oct << mode;
    EXPECT_EQ(std::get<Refusal>(expandedWith(0664)).reason,
              path + ": has mode 0664, so others may change it; make it 0644 or 0600 (chmod go-w)");

    // A FIFO without a writer cannot hold the start.
    ASSERT_EQ(::mkfifo(dir.file("fifo.conf").c_str(), 0600), 0);
    // Mode 0600 passes the check above, so the refusal is due to the file type. Opening a FIFO for
    // reading normally blocks until a writer comes.
    EXPECT_EQ(std::get<Refusal>(ExpandRelayConfigs({"--config", dir.file("fifo.conf")})).reason,
              dir.file("fifo.conf") + ": not a regular file");

    // Skipping leaves the test at this point, so whatever needs no root has to stand above it.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    // The last mode set was 0664, which would be refused by itself; 0644 leaves the owner as the
    // only reason.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    EXPECT_EQ(std::get<Refusal>(ExpandRelayConfigs({"--config", path})).reason,
              path + ": belongs to another user; a configuration file must be your own");
}

// The file's name, its keys and its values reach the log as escapes.
TEST(RelayConfig, ItsTextsAreShownEscaped) {
    // A doubled backslash expects the four visible characters \x1b in the message, where a single
    // one puts the raw byte into the input. The byte 0x9b has to be escaped too, though it lies
    // above ASCII.
    const std::pair<std::string, std::string> cases[] = {
        {"\x1b]0;owned\x07 = 1\n", "r\\x1b.conf:1: unknown argument --\\x1b]0;owned\\x07=1"},
        {"--\x1b[2J = 1\n", "r\\x1b.conf:1: the key --\\x1b[2J is written without"},
        {"a\x1b b = 1\n", "r\\x1b.conf:1: a\\x1b b is not a key"},
        {"nick\x9b =\n", "r\\x1b.conf:1: nick\\x9b = has no value"},
        {Minimal + "nick = a\nb\x1b\n", "r\\x1b.conf:5: unknown argument --b\\x1b"},
        {"server = h\nnick = a\x1b[1m b\nchannel = #art\n",
         "r\\x1b.conf:2: --nick a\\x1b[1m b is not a nickname"},
    };
    for (const auto& [config, reason] : cases) {
        const auto lines = ParseRelayConfig(config, "r\x1b.conf");
        std::string said;
        // Some cases are refused while the lines are parsed, the others only when the arguments
        // are judged. Both stages have to escape what they quote, so the reason is taken from
        // whichever refuses.
        if (const auto* refusal = std::get_if<Refusal>(&lines)) {
            said = refusal->reason;
        } else {
            const auto parsed = ParseRelayArguments(std::get<std::vector<RelayArgument>>(lines));
            ASSERT_TRUE(std::holds_alternative<Refusal>(parsed)) << reason;
            said = std::get<Refusal>(parsed).reason;
        }
        EXPECT_EQ(said.substr(0, reason.size()), reason);
        // The comparison above covers only the start of the message; a raw escape byte must not
        // appear in the rest either.
        EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
    }
}

} // namespace
