#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace vellaro::test {

struct Result {
    int status;
    std::string output; // stdout and stderr together
};

// Runs vellaro-convert through the shell with the given arguments.
inline Result convert(const std::string& arguments) {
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

// Runs a shell command line in which $CONVERT names vellaro-convert; its exit
// status.
inline int shell(const std::string& line) {
    const std::string command = "CONVERT=" + std::string(VELLARO_CONVERT) + "; " + line;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace vellaro::test
