#include "support/TempDir.h"
#include "Version.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

using namespace vellaro::test;

namespace {

struct Result {
    int status;         // the exit status, or 128 + the signal that ended it
    std::string output; // stdout and stderr together
};

// Runs the editor through the shell in directory, with environment (assignments
// for env) and arguments, and with no display of any kind besides.
Result editor(const std::string& directory, const std::string& environment,
              const std::string& arguments) {
    const std::string command = "cd '" + directory +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                environment + " " VELLARO_EDITOR " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    Result run{-1, {}};
    std::array<char, 4096> buffer;
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// --help and --version answer without a display, whatever else is given, and
// leave nothing in the directory: no window, no settings written.
TEST(EditorArguments, HelpAndVersionWithoutADisplay) {
    struct Case {
        const char* arguments;
        const char* output; // its start
    };
    const Case cases[] = {
        {"--version", "vellaro " VELLARO_VERSION "\n"},
        {"--help", "Usage: vellaro [QT-OPTION]...\n"},
        {"-platform xcb --version", "vellaro " VELLARO_VERSION "\n"},
        {"--unknown --help --version", "Usage: vellaro"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const Result run = editor(dir.path(), "", c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments << ": " << run.output;
        EXPECT_TRUE(run.output.starts_with(c.output)) << c.arguments << ": " << run.output;
        EXPECT_EQ(EntriesOf(dir.path()), std::vector<std::string>()) << c.arguments;
    }
    TempDir dir;
    EXPECT_EQ(editor(dir.path(), "", "--version").output, "vellaro " VELLARO_VERSION "\n");
    EXPECT_EQ(editor(dir.path(), "", "--version >/dev/full").status, 1) << "stdout full";
}

// Any other argument is left to Qt and the editor starts as without it: still
// running when timeout stops it.
TEST(EditorArguments, OtherArgumentsStartTheEditor) {
    TempDir dir;
    const Result run = editor(dir.path(), "QT_QPA_PLATFORM=offscreen timeout 3", "--unknown file");
    EXPECT_EQ(run.status, 124) << run.output;
}

} // namespace
