#include "support/Restoring.h"
#include "support/TempDir.h"
#include "Version.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vellaro::test;

namespace {

struct Result {
    int status;
    std::string output; // stdout and stderr together
};

// Runs vellaro-convert through the shell with the given arguments.
Result convert(const std::string& arguments) {
    const std::string command = std::string(VELLARO_CONVERT) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    Result run{-1, {}};
    std::array<char, 4096> buffer;
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(Convert, HelpVersionAndWrongArguments) {
    const Result help = convert("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("Usage: vellaro-convert"), std::string::npos);
    const Result version = convert("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "vellaro-convert " VELLARO_VERSION "\n");
    for (const char* wrong : {"", "one", "a b c", "--area middle a b", "--area", "--bogus a b"}) {
        const Result run = convert(wrong);
        EXPECT_EQ(run.status, 2) << wrong;
        EXPECT_NE(run.output.find("Usage:"), std::string::npos) << wrong;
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

TEST(Convert, Failures) {
    TempDir dir;
    const Result missing = convert(dir.file("absent") + " " + dir.file("out"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("No such file or directory"), std::string::npos);

    WriteFileBytes(dir.file("in"), "x");
    const Result uncreatable = convert(dir.file("in") + " " + dir.file("nodir/out"));
    EXPECT_EQ(uncreatable.status, 1);
    EXPECT_NE(uncreatable.output.find("File creation recused by Operating System."),
              std::string::npos);
}

// Runs a shell command line in which $CONVERT names vellaro-convert; its exit
// status.
int shell(const std::string& line) {
    const std::string command = "CONVERT=" + std::string(VELLARO_CONVERT) + "; " + line;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
