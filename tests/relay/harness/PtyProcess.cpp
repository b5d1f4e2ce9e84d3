/*
 * Forks a program onto a new pseudo-terminal and collects its output on a reader thread. drain()
 * appends to output_ under mutex_, and output() copies it under the same lock, so waitForOutput()
 * can poll while the program writes. The process state, pid_ and reaped_, has no lock and belongs
 * to the thread that uses the object. stop() ends the program first, then the reader, and closes
 * the terminal last.
 */
#include "relay/harness/PtyProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vellaro::test {

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

PtyProcess::~PtyProcess() {
    stop();
}

bool PtyProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment) {
    // These arrays only borrow the strings' memory, and are filled before the fork so that the
    // child need not allocate: another thread may have held the allocator's lock at that moment.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    winsize size{};
    size.ws_row = 40;
    size.ws_col = 160;
    // forkpty makes the child a session leader, so its pid is also its process group's number; the
    // kills of -pid_ rely on that. True from start() means only that the fork worked: a failed
    // execve shows as exit code 127.
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0)
        return false;
    if (pid_ == 0) {
        // The child: default signal dispositions, as from a shell.
        for (int number = 1; number < NSIG; ++number)
            std::signal(number, SIG_DFL);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    reader_ = std::thread([this] { drain(); });
    return true;
}

void PtyProcess::drain() {
    char chunk[4096];
    while (!stopping_) {
        pollfd ready{master_, POLLIN, 0};
        // Wakes at least every 100 ms, so that stopping_ is noticed even when the program is
        // silent.
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the terminal closed: the program ended
        const std::lock_guard lock(mutex_);
        output_.append(chunk, std::size_t(n));
    }
}

std::string PtyProcess::output() const {
    const std::lock_guard lock(mutex_);
    return output_;
}

bool PtyProcess::waitForOutput(const std::string& text, int timeoutMs) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Searches everything since the start, so text that was printed earlier matches at once.
    while (output().find(text) == std::string::npos) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void PtyProcess::type(const std::string& bytes) {
    if (master_ >= 0) [[maybe_unused]]
        const ssize_t written = ::write(master_, bytes.data(), bytes.size());
}

bool PtyProcess::running() {
    if (pid_ <= 0 || reaped_)
        return false;
    int status = 0;
    // This collects the exit status, after which the system may give the pid to another process;
    // reaped_ keeps later calls from signalling it.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        return false;
    }
    return true;
}

void PtyProcess::signal(int number) {
    if (running())
        ::kill(-pid_, number);
}

void PtyProcess::stop() {
    if (pid_ > 0 && !reaped_) {
        ::kill(-pid_, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (running() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (running()) {
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            reaped_ = true;
        }
    }
    // The reader runs until here so that a program writing its last words is not blocked. Closing
    // waits for the join, since the reader still uses the descriptor. A second stop() finds
    // nothing left to do.
    stopping_ = true;
    if (reader_.joinable())
        reader_.join();
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

} // namespace vellaro::test
