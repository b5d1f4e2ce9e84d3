/*
 * Forks a child to run a test's body and ends it with SIGKILL, either after a pause or as soon as
 * the body returns, so that no destructor or exit handler runs.
 */
#include "support/KillPartWay.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace vellaro::test {

void KillPartWay(const std::function<void()>& body, long pauseMicros) {
    // Otherwise the child would inherit unwritten output and could print it a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0) {
        try {
            for (;;)
                body();
        } catch (...) {
        }
        ::_exit(1);
    }
    // For example, 1500000 microseconds become 1 second and 500000000 nanoseconds.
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
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

} // namespace vellaro::test
