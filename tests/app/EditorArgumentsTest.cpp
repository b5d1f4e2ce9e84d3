#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Version.h"
#include "support/ShellCommand.h"
#include "support/TempDir.h"

using namespace vellaro::test;

namespace {

// Runs the editor through the shell in directory, with environment (assignments
// for env) and arguments, and with no display of any kind besides; its stdout
// and stderr together.
ShellResult editor(const std::string& directory, const std::string& environment,
                   const std::string& arguments) {
    return RunShell("cd '" + directory +
                    "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + environment +
                    " " VELLARO_EDITOR " " + arguments + " 2>&1");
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
        const ShellResult run = editor(dir.path(), "", c.arguments);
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
    const ShellResult run =
        editor(dir.path(), "QT_QPA_PLATFORM=offscreen timeout 3", "--unknown file");
    EXPECT_EQ(run.status, 124) << run.output;
}

} // namespace
