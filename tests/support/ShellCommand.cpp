/*
 * Runs a command through popen and reads its output to the end before pclose, so that the child
 * cannot stay blocked on a full pipe while its exit status is awaited.
 */
#include "support/ShellCommand.h"

#include <array>
#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>

namespace vellaro::test {

ShellResult RunShell(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    ShellResult run;
    std::array<char, 4096> buffer;
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace vellaro::test
