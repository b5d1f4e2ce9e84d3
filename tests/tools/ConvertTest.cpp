#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RunConvert.h"
#include "Version.h"
#include "support/Restoring.h"
#include "support/TempDir.h"

using namespace vellaro::test;

namespace {

TEST(Convert, HelpAndVersion) {
    const Result help = convert("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("Usage: vellaro-convert"), std::string::npos);
    const Result version = convert("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "vellaro-convert " VELLARO_VERSION "\n");
}

// Every wrong argument says in one line what is wrong, and where to look,
// and exits 2 without touching a file.
TEST(Convert, WrongArgumentsSayWhichAndExit2) {
    const std::string help = "\nsee vellaro-convert --help\n";
    struct Case {
        const char* arguments;
        std::string output;
    };
    const Case cases[] = {
        {"", "vellaro-convert: arguments: needs INPUT and OUTPUT" + help},
        {"one", "vellaro-convert: arguments: needs INPUT and OUTPUT" + help},
        {"a b c", "vellaro-convert: arguments: takes one INPUT and one OUTPUT (or --output-dir DIR "
                  "INPUT...)" +
                      help},
        {"--area middle a b",
         "vellaro-convert: --area: unknown value \"middle\" (accepted: content, full)" + help},
        {"--area=Full a b",
         "vellaro-convert: --area: unknown value \"Full\" (accepted: content, full)" + help},
        {"--area", "vellaro-convert: --area: needs a value" + help},
        {"--import tty a b",
         "vellaro-convert: --import: unknown value \"tty\" (accepted: ansi, irc, auto)" + help},
        {"--encoding latin1 a b", "vellaro-convert: --encoding: unknown value \"latin1\" "
                                  "(accepted: windows-1252, utf-8)" +
                                      help},
        {"--format gif --output-dir d a",
         "vellaro-convert: --format: unknown value \"gif\" (accepted: text, png)" + help},
        {"--import irc --offset 3 a b", "vellaro-convert: --offset: unknown value \"3\" "
                                        "(accepted: COL,ROW, two numbers of 0 or more)" +
                                            help},
        {"--import irc --offset -1,0 a b", "vellaro-convert: --offset: unknown value \"-1,0\" "
                                           "(accepted: COL,ROW, two numbers of 0 or more)" +
                                               help},
        {"--import irc --offset 1,x a b", "vellaro-convert: --offset: unknown value \"1,x\" "
                                          "(accepted: COL,ROW, two numbers of 0 or more)" +
                                              help},
        {"--offset 1,2 a b", "vellaro-convert: --offset: applies only with --import" + help},
        {"--format png a b", "vellaro-convert: --format: applies only with --output-dir; a single "
                             "OUTPUT is a PNG image when it ends in .png" +
                                 help},
        {"--output-dir d", "vellaro-convert: --output-dir: needs at least one INPUT" + help},
        {"--bogus a b", "vellaro-convert: --bogus: unknown option" + help},
        {"-x a b", "vellaro-convert: -x: unknown option" + help},
    };
    for (const Case& c : cases) {
        const Result run = convert(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.output, c.output) << c.arguments;
    }
}

TEST(Convert, ExamplesToContentBounds) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        // clang-format off
        // red A (IRC 4 is palette red, written back as 04)
        {"a.txt", "\x03" "4A", "\x03" "04A\r\n"},
        // foreground 12, then the digit 3 as text
        {"b.txt", "\x03" "123", "\x03" "123\r\n"},
        // red on black x
        {"c.txt", "\x03" "04,01x", "\x03" "04,01x\r\n"},
        // silver on black in ANSI mode; the bracket and what follows are text
        {"d.ans", "\x1b[31mA", "\x03" "15,01[31mA\r\n"},
        // a white-on-black cell, then a black-on-white digit
        {"e.txt", "\x03" "00,01w\x03" "01,007", "\x03" "00,01w\x03" "01,007\r\n"},
        // content bounds trim the white margin
        {"f.txt", "\n   x  \n", "x\r\n"},
        // clang-format on
    };
    for (const Case& c : cases) {
        WriteFileBytes(dir.file(c.name), c.input);
        const Result run = convert(dir.file(c.name) + " " + dir.file("out"));
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.output;
        EXPECT_EQ(ReadFileBytes(dir.file("out")), c.output) << c.name;
    }
}

TEST(Convert, FullArea) {
    TempDir dir;
    WriteFileBytes(dir.file("in"), "x");
    ASSERT_EQ(convert("--area full " + dir.file("in") + " " + dir.file("out")).status, 0);
    const std::string out = ReadFileBytes(dir.file("out"));
    EXPECT_EQ(out.size(), 50u * 82u);
    EXPECT_EQ(out.substr(0, 3), "x  ");
}

// Input and output failures alike: "vellaro-convert: PATH: reason", the
// system's reason where there is one, and exit 1.
TEST(Convert, FailuresNameThePathAndTheReason) {
    TempDir dir;
    WriteFileBytes(dir.file("in"), "x");
    WriteFileBytes(dir.file("blank"), "   \n");
    ::mkdir(dir.file("sub").c_str(), 0755);
    struct Case {
        std::string arguments;
        std::string output;
    };
    const Case cases[] = {
        {dir.file("absent") + " " + dir.file("out"),
         "vellaro-convert: " + dir.file("absent") + ": No such file or directory\n"},
        {dir.file("sub") + " " + dir.file("out"),
         "vellaro-convert: " + dir.file("sub") + ": Is a directory\n"},
        {"--import auto " + dir.file("absent") + " " + dir.file("out"),
         "vellaro-convert: " + dir.file("absent") + ": No such file or directory\n"},
        {dir.file("in") + " " + dir.file("nodir/out"),
         "vellaro-convert: " + dir.file("nodir/out") + ": No such file or directory\n"},
        {dir.file("in") + " " + dir.file("sub"),
         "vellaro-convert: " + dir.file("sub") + ": Is a directory\n"},
        {dir.file("in") + " " + dir.file("nodir/out.png"),
         "vellaro-convert: " + dir.file("nodir/out.png") + ": No such file or directory\n"},
        {dir.file("blank") + " " + dir.file("out.png"),
         "vellaro-convert: " + dir.file("out.png") +
             ": nothing to draw (blank picture); use --area full to draw all cells\n"},
    };
    for (const Case& c : cases) {
        const Result run = convert(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_EQ(run.output, c.output) << c.arguments;
    }
    EXPECT_EQ(EntriesOf(dir.path()), (std::vector<std::string>{"blank", "in", "sub"}));
}

// The output is a PNG image when its name ends in ".png" in any case.
TEST(Convert, PngByExtensionInAnyCase) {
    TempDir dir;
    WriteFileBytes(dir.file("in"), "x");
    for (const char* name : {"a.png", "b.PNG", "c.Png"}) {
        ASSERT_EQ(convert(dir.file("in") + " " + dir.file(name)).status, 0) << name;
        EXPECT_EQ(ReadFileBytes(dir.file(name)).substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
    }
    ASSERT_EQ(convert(dir.file("in") + " " + dir.file("d.pngx")).status, 0);
    EXPECT_EQ(ReadFileBytes(dir.file("d.pngx")), "x\r\n");
}

// Standard input, and a pipe whose writer is slow, are read to their end.
TEST(Convert, ReadsStandardInputToItsEnd) {
    TempDir dir;
    for (const char* input : {"-", "/dev/stdin"}) {
        const std::string line = "{ printf '\\0034A'; sleep 0.2; printf B; } | $CONVERT " +
                                 std::string(input) + " " + dir.file("out");
        ASSERT_EQ(shell(line), 0) << input;
        EXPECT_EQ(ReadFileBytes(dir.file("out")), "\x03"
                                                  "04AB\r\n")
            << input;
    }
}

// Standard input that the caller left non-blocking (a pipe it shares), with a
// writer that pauses: the reading waits for the rest instead of failing.
TEST(Convert, ReadsANonBlockingStandardInputToItsEnd) {
    TempDir dir;
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ASSERT_EQ(::fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    const std::string out = dir.file("out");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(ends[0], STDIN_FILENO);
        ::execl(VELLARO_CONVERT, VELLARO_CONVERT, "-", out.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[0]);
    // A converter that gave up early fails the check below, not the test.
    const auto pipeSignal = std::signal(SIGPIPE, SIG_IGN);
    const ScopeExit pipeSignalBack([pipeSignal] { std::signal(SIGPIPE, pipeSignal); });
    const auto send = [&](const char* bytes) {
        return ::write(ends[1], bytes, std::strlen(bytes)) == ssize_t(std::strlen(bytes));
    };
    EXPECT_TRUE(send("\x03"
                     "4A"));
    ::usleep(200 * 1000);
    EXPECT_TRUE(send("B"));
    ::close(ends[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadFileBytes(out), "\x03"
                                  "04AB\r\n");
}

// Another user's link in a shared directory (sticky, open to all, as /tmp)
// is not followed: exit 1 with the reason, the file it leads to untouched.
TEST(Convert, RefusesAnotherUsersLinkInASharedDirectory) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another user needs root to make";
    TempDir home;
    TempDir shared;
    ASSERT_EQ(::chmod(shared.path().c_str(), 01777), 0);
    WriteFileBytes(home.file("in"), "x");
    WriteFileBytes(home.file("authorized_keys"), "keys");
    const std::string link = shared.file("art.txt");
    ASSERT_EQ(::symlink(home.file("authorized_keys").c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), 4321, 4321), 0);
    const Result run = convert(home.file("in") + " " + link);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "vellaro-convert: " + link + ": a link of another user in a shared directory\n");
    EXPECT_EQ(ReadFileBytes(home.file("authorized_keys")), "keys");
    EXPECT_EQ(EntriesOf(shared.path()), std::vector<std::string>{"art.txt"});
}

// A name of one of its own descriptors is written through that descriptor at
// its position, as "-" writes standard output: what the shell wrote there
// before and after stays.
TEST(Convert, WritesThroughItsOwnDescriptors) {
    TempDir dir;
    WriteFileBytes(dir.file("in"), "x");
    struct Case {
        const char* output;
        const char* descriptor; // the one the output names
    };
    const Case cases[] = {{"-", "1"},           {"/dev/stdout", "1"},
                          {"/dev/fd/1", "1"},   {"/proc/self/fd/1", "1"},
                          {"/dev/stderr", "2"}, {"/dev/fd/3", "3"}};
    for (const Case& c : cases) {
        const std::string to = std::string(" >&") + c.descriptor;
        const std::string line = "{ echo before" + to + "; $CONVERT " + dir.file("in") + " " +
                                 c.output + "; echo after" + to + "; } " + c.descriptor + ">" +
                                 dir.file("f");
        ASSERT_EQ(shell(line), 0) << c.output;
        EXPECT_EQ(ReadFileBytes(dir.file("f")), "before\nx\r\nafter\n") << c.output;
    }
    EXPECT_EQ(EntriesOf(dir.path()), (std::vector<std::string>{"f", "in"}));
}

// Under a file-size limit, with SIGXFSZ as a shell leaves it, a write past
// the limit is an error like any other: exit 1, the old file kept, no other
// file left.
TEST(Convert, FileSizeLimitFailsTheWriteAndKillsNothing) {
    TempDir dir;
    WriteFileBytes(dir.file("in"), "x");
    WriteFileBytes(dir.file("out"), "old");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{100, 100};
        std::signal(SIGXFSZ, SIG_DFL);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 ||
            !std::freopen(dir.file("stderr").c_str(), "w", stderr))
            ::_exit(100);
        ::execl(VELLARO_CONVERT, VELLARO_CONVERT, "--area", "full", dir.file("in").c_str(),
                dir.file("out").c_str(), nullptr);
        ::_exit(101);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(ReadFileBytes(dir.file("stderr")).find("File too large"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(dir.file("out")), "old");
    EXPECT_EQ(EntriesOf(dir.path()), (std::vector<std::string>{"in", "out", "stderr"}));
}

} // namespace
