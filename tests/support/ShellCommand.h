#pragma once

#include <string>

namespace vellaro::test {

// What a command run through the shell gave.
struct ShellResult {
    int status = -1;    // its exit status; -1 when a signal ended it
    std::string output; // what it wrote where the command line sends it
};

// Runs command with /bin/sh, reading its standard output to the end.
ShellResult RunShell(const std::string& command);

} // namespace vellaro::test
