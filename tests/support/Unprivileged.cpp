/*
 * Both runners fork, restrict the child and call the body there, so the parent keeps its own
 * privileges and limits. The body's value travels as an exit status, so only 0 to 255 come
 * through; 101 also stands for an exception and 102 for a restriction that could not be set.
 */
#include "support/Unprivileged.h"

#include <csignal>
#include <cstdio>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vellaro::test {

namespace {

int runInChild(const std::function<void()>& prepare, const std::function<int()>& body) {
    // Output still buffered at the fork would be written twice, by parent and child.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        prepare();
        int result = 100;
        try {
            result = body();
        } catch (...) {
            result = 101;
        }
        // _exit skips the exit handlers inherited from the parent, and with them the flushing of
        // stdio.
        std::fflush(nullptr);
        ::_exit(result);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

int RunUnprivileged(const std::function<int()>& body) {
    return runInChild(
        [] {
            if (::geteuid() == 0) {
                const gid_t nogroup = 65534;
                const uid_t nobody = 65534;
                // The groups go first: after setuid the process may no longer change them.
                if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0)
                    ::_exit(102);
            }
        },
        body);
}

int RunWithFileSizeLimit(long maxBytes, const std::function<int()>& body) {
    return runInChild(
        [maxBytes] {
            // Past the limit a write fails with EFBIG instead of killing us.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(maxBytes), static_cast<rlim_t>(maxBytes)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(102);
        },
        body);
}

// A size of 100 gives 0, 1, 50 and 99.
std::vector<long> PartWayLimits(std::size_t size) {
    return {0, 1, long(size / 2), long(size) - 1};
}

} // namespace vellaro::test
