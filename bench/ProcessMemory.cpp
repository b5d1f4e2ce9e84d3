#include "ProcessMemory.h"

#include "QuietProcessor.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vellaro::bench {

namespace {

// The kiB figure of a "Name:   1234 kB" line of /proc/PID/status, in bytes.
std::optional<ProcessMemory> readStatus(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    ProcessMemory memory;
    bool rss = false, hwm = false;
    std::string key;
    std::int64_t kib = 0;
    std::string unit;
    while (in >> key) {
        if (key == "VmRSS:" && in >> kib >> unit) {
            memory.residentBytes = kib * 1024;
            rss = true;
        } else if (key == "VmHWM:" && in >> kib >> unit) {
            memory.peakBytes = kib * 1024;
            hwm = true;
        } else {
            in.ignore(1 << 16, '\n');
        }
    }
    if (!rss || !hwm)
        return std::nullopt;
    return memory;
}

// Forks and runs program with argument in directory, its standard output to
// out (or nowhere when out is negative). The child's process id, or -1.
pid_t start(const std::string& program, const std::string& argument, const std::string& directory,
            int out) {
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ReleaseProcessor();
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(out >= 0 ? out : null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    if (::chdir(directory.c_str()) != 0)
        ::_exit(127);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    if (argument.empty())
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    else
        ::execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
}

bool stillRunning(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

} // namespace

std::optional<ProcessMemory> MeasureIdleProcess(const std::string& program,
                                                const std::string& directory) {
    const pid_t pid = start(program, {}, directory, -1);
    if (pid < 0)
        return std::nullopt;

    // Idle once the resident size has not moved for half a second.
    using namespace std::chrono;
    constexpr auto poll = milliseconds(20);
    constexpr int stillPolls = 25;
    const auto deadline = steady_clock::now() + seconds(20);
    std::optional<ProcessMemory> last;
    int still = 0;
    while (still < stillPolls && steady_clock::now() < deadline && stillRunning(pid)) {
        std::this_thread::sleep_for(poll);
        const std::optional<ProcessMemory> now = readStatus(pid);
        still = now && last && now->residentBytes == last->residentBytes ? still + 1 : 0;
        last = now;
    }
    const bool settled = still >= stillPolls && stillRunning(pid);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    if (!settled)
        return std::nullopt;
    return last;
}

std::optional<double> TimeUntilFirstLine(const std::string& program, const std::string& argument,
                                         const std::string& directory) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return std::nullopt;
    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = start(program, argument, directory, pipeEnds[1]);
    ::close(pipeEnds[1]);
    std::optional<double> seconds;
    if (pid > 0) {
        pollfd ready{pipeEnds[0], POLLIN, 0};
        char byte = 0;
        if (::poll(&ready, 1, 20000) == 1 && ::read(pipeEnds[0], &byte, 1) == 1)
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ::close(pipeEnds[0]);
    return seconds;
}

} // namespace vellaro::bench
