/*
 * Runs a body in a forked child that dies by SIGKILL, so neither destructors nor exit handlers get
 * to tidy up after it. The parent waits for the child in both functions, so whatever it wrote can
 * be examined on return.
 */
#include "support/KillPartWay.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace vellaro::test {

void KillPartWay(const std::function<void()>& body, long pauseMicros) {
    // Output still buffered would be copied into the child and could be written twice.
    std::fflush(nullptr);
    int ready[2];
    if (::pipe(ready) != 0)
        return;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    if (child == 0) {
        ::close(ready[0]);
        const char running = 1;
        (void)::write(ready[1], &running, 1);
        ::close(ready[1]);
        try {
            for (;;)
                body();
        } catch (...) {
        }
        ::_exit(1);
    }
    // The pause counts from when the child runs body, not from the fork: on a
    // busy machine the child may wait long to be scheduled at all.
    ::close(ready[1]);
    char running = 0;
    // Also ends, with 0, if the child dies before writing its byte.
    while (::read(ready[0], &running, 1) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
    // Split into seconds and nanoseconds: 2500000 becomes 2 s and 500000000 ns.
    const timespec pause{pauseMicros / 1000000, pauseMicros % 1000000 * 1000};
    ::nanosleep(&pause, nullptr);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

bool RunThenKill(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        try {
            body();
        } catch (...) {
            ::_exit(1);
        }
        ::raise(SIGKILL);
        ::_exit(2);
    }
    int status = 0;
    // A body that throws exits with 1 and so gives false.
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

} // namespace vellaro::test
