/*
 * Starts programs as child processes and measures them from outside: their memory when idle, the
 * time to their first output or to their end, or the text they print. Each measurement goes
 * through one spawning helper, which sets up the streams, directory and environment; the caller
 * then waits up to a time limit and collects the child with waitpid. A failure comes back as an
 * empty optional, not as a partial figure, and the conversion benchmark turns it into a skipped
 * run.
 */
#include "ProcessMemory.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "QuietProcessor.h"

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
    // Takes the first word of each line as its name and skips the rest of lines it does not want.
    // After a match only the line's end is left, which the next read passes over as white space,
    // so the two fields may come in either order. A figure of 1234 kB becomes 1263616 bytes.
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
    // A process that has ended but not been waited for has no Vm lines, so it gives nothing
    // instead of zeros.
    if (!rss || !hwm)
        return std::nullopt;
    return memory;
}

// Runs program with argument in directory, its standard output to out (or
// nowhere when out is negative). The child's process id, or -1. Spawned
// rather than forked: forking this process, which holds the reader's large
// inputs, would take tens of milliseconds to copy its page tables, would be
// counted in the start-up times and would mark its memory copy-on-write.
pid_t start(const std::string& program, const std::vector<std::string>& arguments,
            const std::string& directory, int out,
            const std::vector<std::string>& environment = OffscreenEnvironment()) {
    // These actions run in the child, in the order added. With /dev/null as its input, a program
    // that reads standard input meets the end of the file at once instead of waiting on a
    // terminal.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The duplicate made by dup2 does not inherit close-on-exec, so a pipe opened with that flag
    // still reaches the program, as its standard output only.
    if (out >= 0)
        ::posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    else
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv holds pointers into words, so words must not change or go out of scope until the spawn
    // is done; the same goes for envp and variables. Both arrays must end in a null pointer.
    std::vector<char*> argv;
    for (std::string& text : words)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    std::vector<char*> envp;
    for (std::string& text : variables)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    // The program runs on every processor, as it would anywhere; this
    // process goes back to its own while it waits.
    ReleaseProcessor();
    pid_t pid = -1;
    // posix_spawn returns an error number, not -1, and leaves pid unspecified on failure, hence
    // the reset. It takes program as a path and does not search PATH.
    if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    KeepProcessor();
    ::posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool stillRunning(pid_t pid) {
    int status = 0;
    // WNOHANG makes waitpid return at once: 0 while the child runs, its id once it has ended, -1
    // on an error. The last two both count as not running.
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

} // namespace

std::vector<std::string> DisplaylessEnvironment() {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        // The whole name is compared, so a variable that merely begins with DISPLAY is kept.
        // Without an equals sign, find gives npos and the whole entry is the name.
        const std::string_view name = variable.substr(0, variable.find('='));
        if (name != "QT_QPA_PLATFORM" && name != "DISPLAY" && name != "WAYLAND_DISPLAY")
            variables.emplace_back(variable);
    }
    return variables;
}

std::vector<std::string> OffscreenEnvironment() {
    std::vector<std::string> variables = DisplaylessEnvironment();
    // The inherited value is already gone from the list, so this is the one setting Qt finds.
    variables.emplace_back("QT_QPA_PLATFORM=offscreen");
    return variables;
}

std::optional<ProcessMemory> MeasureIdleProcess(const std::string& program,
                                                const std::string& directory,
                                                const std::vector<std::string>& environment) {
    const pid_t pid = start(program, {}, directory, -1, environment);
    if (pid < 0)
        return std::nullopt;

    // Idle once the resident size has not moved for half a second.
    using namespace std::chrono;
    constexpr auto poll = milliseconds(20);
    // 25 polls of 20 ms make the half second.
    constexpr int stillPolls = 25;
    const auto deadline = steady_clock::now() + seconds(20);
    std::optional<ProcessMemory> last;
    int still = 0;
    while (still < stillPolls && steady_clock::now() < deadline && stillRunning(pid)) {
        std::this_thread::sleep_for(poll);
        const std::optional<ProcessMemory> now = readStatus(pid);
        // A change or an unreadable sample starts the count again: sizes of 10, 12, 12, 12 give 0,
        // 0, 1, 2. The first sample has nothing to compare with, so settling takes at least 26.
        still = now && last && now->residentBytes == last->residentBytes ? still + 1 : 0;
        last = now;
    }
    // Tells a settled process from one that ended or ran into the deadline, since the loop stops
    // for all three.
    const bool settled = still >= stillPolls && stillRunning(pid);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    if (!settled)
        return std::nullopt;
    return last;
}

std::optional<double> TimeUntilFirstLine(const std::string& program, const std::string& argument,
                                         const std::string& directory,
                                         const std::vector<std::string>& environment) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return std::nullopt;
    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = start(
        program, argument.empty() ? std::vector<std::string>{} : std::vector<std::string>{argument},
        directory, pipeEnds[1], environment);
    ::close(pipeEnds[1]);
    std::optional<double> seconds;
    if (pid > 0) {
        pollfd ready{pipeEnds[0], POLLIN, 0};
        char byte = 0;
        // The first byte stops the clock; the rest of the line is not awaited. As this process has
        // closed its own write end, a child that exits silently also wakes poll, but read then
        // returns 0 and seconds stays empty.
        if (::poll(&ready, 1, 20000) == 1 && ::read(pipeEnds[0], &byte, 1) == 1)
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ::close(pipeEnds[0]);
    return seconds;
}

std::optional<double> TimeUntilExit(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& directory) {
    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = start(program, arguments, directory, -1);
    if (pid < 0)
        return std::nullopt;
    // A process descriptor becomes readable when the process ends, so the
    // wait neither polls nor oversleeps.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    pollfd ready{ended, POLLIN, 0};
    // Without a descriptor there is nothing to wait on, so that case is handled like a timeout:
    // the child is killed and no time is returned.
    const bool inTime = ended >= 0 && ::poll(&ready, 1, 20000) == 1;
    // Taken before the clean-up below, which would otherwise count as running time.
    const auto stopped = std::chrono::steady_clock::now();
    if (ended >= 0)
        ::close(ended);
    if (!inTime)
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Death by a signal and a non-zero exit status both count as failure, so a crash cannot pass
    // for a fast run.
    if (!inTime || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return std::chrono::duration<double>(stopped - began).count();
}

std::optional<std::string> RunForOutput(const std::string& program,
                                        const std::vector<std::string>& arguments,
                                        const std::string& directory, int timeoutSeconds) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t pid = start(program, arguments, directory, pipeEnds[1]);
    ::close(pipeEnds[1]);
    std::string output;
    bool ended = false;
    if (pid > 0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        char buffer[4096];
        for (;;) {
            // Worked out afresh each round, so the limit covers the whole output and not each
            // read: with 10 seconds allowed and 4 gone, poll waits at most 6000 ms. Reading as the
            // output arrives also keeps the child from blocking on a full pipe.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{pipeEnds[0], POLLIN, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) != 1)
                break;
            const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (got <= 0) {
                // Only a read of 0, the end of the output, counts as finished; an error leaves
                // ended false, and the child is killed.
                ended = got == 0;
                break;
            }
            output.append(buffer, std::size_t(got));
        }
        if (!ended)
            ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ended = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ::close(pipeEnds[0]);
    if (!ended)
        return std::nullopt;
    return output;
}

void TimeConversions(benchmark::State& state, const std::string& input,
                     const std::string& directory) {
    for (auto _ : state) {
        const std::optional<double> seconds =
            TimeUntilExit(VELLARO_CONVERT_PATH, {input, "out.txt"}, directory);
        if (!seconds) {
            state.SkipWithError("the conversion failed");
            return;
        }
        // Google Benchmark uses this time only for benchmarks registered with UseManualTime, so
        // the caller must set that.
        state.SetIterationTime(*seconds);
    }
}

} // namespace vellaro::bench
