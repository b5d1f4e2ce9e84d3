/*
 * Brings up three child processes in a fixed order: X server, session bus, window manager. The
 * first two report an address on their standard output, which startReporting appends to
 * environment_, so each later program inherits what the earlier ones said; the window manager
 * could not find its display otherwise. The first failure sets error_ and skips the rest, and the
 * destructor stops whatever did start.
 */
#include "XSession.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "ProcessMemory.h"

namespace vellaro::bench {

namespace {

// Each program gets this long on its own, so the constructor can wait close to 30 seconds in all.
constexpr int ReadyMilliseconds = 10000;

// Starts program with arguments and environment, its standard input and
// error on /dev/null; its standard output the write end of a new pipe, whose
// read end goes to readyPipe, when readyPipe is given. The process id, or -1.
pid_t spawn(const std::vector<std::string>& words, const std::vector<std::string>& environment,
            int* readyPipe = nullptr) {
    // Close-on-exec keeps both ends out of the child, except for the copy that dup2 puts on its
    // standard output, which does not carry the flag.
    int ends[2] = {-1, -1};
    if (readyPipe && ::pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (readyPipe)
        ::posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    else
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawnp wants arrays of writable char pointers ended by a null. They point into these
    // copies, which must therefore live, unchanged, until the call returns.
    std::vector<std::string> argWords = words, envWords = environment;
    std::vector<char*> argv, envp;
    for (std::string& word : argWords)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    for (std::string& word : envWords)
        envp.push_back(word.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    ::posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end too, a child that exits early would never cause an end
    // of file, and the reader would sit out its whole deadline.
    if (readyPipe) {
        ::close(ends[1]);
        *readyPipe = ends[0];
    }
    return pid;
}

// The first line written to fd within the time allowed, without its line
// feed; empty when none came. Closes fd.
std::string firstLine(int fd) {
    std::string line;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(ReadyMilliseconds);
    char byte = 0;
    for (;;) {
        // Worked out anew for each byte, so the limit covers the whole line: with 9,990 ms gone,
        // poll waits 10 ms at most.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) != 1 ||
            ::read(fd, &byte, 1) != 1 || byte == '\n')
            break;
        line += byte;
    }
    ::close(fd);
    // byte still holds the last character read, so a line cut short by the deadline or by end of
    // file counts as none.
    return byte == '\n' ? line : std::string();
}

// Waits for the child to end, so that no zombie remains, then resets pid so that a second call
// does nothing.
void stop(pid_t& pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

} // namespace

XSession::XSession() {
    ::chmod(runtime_.path().c_str(), 0700);
    environment_ = DisplaylessEnvironment();
    environment_.push_back("XDG_RUNTIME_DIR=" + runtime_.path());
    if (!startServer() || !startBus() || !startWindowManager())
        return;
    environment_.emplace_back("QT_QPA_PLATFORM=xcb");
}

XSession::~XSession() {
    // The window manager goes first, since it is a client of the server.
    stop(windowManager_);
    stop(bus_);
    stop(server_);
}

bool XSession::startReporting(pid_t& pid, const std::vector<std::string>& words,
                              const std::string& variable, const std::string& what) {
    int ready = -1;
    pid = spawn(words, environment_, &ready);
    const std::string line = pid > 0 ? firstLine(ready) : std::string();
    if (line.empty()) {
        error_ = what + " did not start";
        return false;
    }
    // Reached only with a line in hand: a server that writes 99 adds "DISPLAY=:99".
    environment_.push_back(variable + line);
    return true;
}

bool XSession::startServer() {
    // The server says its display's number once it takes connections.
    return startReporting(
        server_, {"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"},
        "DISPLAY=:", "Xvfb");
}

bool XSession::startBus() {
    return startReporting(bus_, {"dbus-daemon", "--session", "--nofork", "--print-address=1"},
                          "DBUS_SESSION_BUS_ADDRESS=", "the session bus");
}

bool XSession::startWindowManager() {
    // openbox runs its start-up command once it manages the screen; that
    // command leaves a file.
    const std::string mark = runtime_.path() + "/window-manager-ready";
    windowManager_ = spawn({"openbox", "--sm-disable", "--startup", "touch " + mark}, environment_);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(ReadyMilliseconds);
    // With an error code passed, exists returns false on an error instead of throwing.
    std::error_code ignored;
    while (windowManager_ > 0 && !std::filesystem::exists(mark, ignored) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Looks once more, as the file may have appeared just when the deadline ended the loop.
    if (windowManager_ <= 0 || !std::filesystem::exists(mark, ignored)) {
        error_ = "openbox did not start";
        return false;
    }
    return true;
}

const XSession& SharedXSession() {
    // A failed start is kept as well: later calls get the same session and its error, with no new
    // attempt.
    static const XSession session;
    return session;
}

} // namespace vellaro::bench
