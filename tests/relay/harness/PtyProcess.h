#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vellaro::test {

// A program run in a pseudo-terminal of its own, as a terminal program needs
// it: everything it writes is kept, read as it comes so that it never waits
// on a full terminal. Ended with the object: SIGTERM to its process group,
// then SIGKILL after 5 s.
class PtyProcess {
public:
    PtyProcess() = default;
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;
    ~PtyProcess();

    // Starts program with arguments and environment ("NAME=value" each);
    // false when it cannot.
    bool start(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment);

    // Waits until the output holds text, at most timeoutMs.
    bool waitForOutput(const std::string& text, int timeoutMs) const;
    std::string output() const;

    // Types bytes, as at the keyboard.
    void type(const std::string& bytes);

    bool running();
    // Sends signal; stop() waits for the end, killing it when it does not end.
    void signal(int number);
    void stop();
    int pid() const { return pid_; }

private:
    void drain();

    int pid_ = -1;
    int master_ = -1;
    std::thread reader_;
    std::atomic<bool> stopping_ = false;
    mutable std::mutex mutex_;
    std::string output_;
    bool reaped_ = false;
};

} // namespace vellaro::test
