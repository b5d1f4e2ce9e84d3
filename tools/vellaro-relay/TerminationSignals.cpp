/*
 * Brings SIGTERM and SIGINT through a pipe to two places: the event loop, whose notifier reads the
 * bytes and calls onSignal, and WaitFor(), which polls the pipe beside its own descriptor.
 * WaitFor() does not read the byte, so the event loop still gets the signal once the waiting call
 * has returned.
 */
#include "TerminationSignals.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>

#include "platform/SignalPipe.h"

namespace vellaro {

namespace {

// The read end of the signals' pipe, once routed.
int terminationPipe = -1;

} // namespace

void OnTerminationSignals(QObject& context, std::function<void(const char* name)> onSignal) {
    const int pipeEnd = RouteSignalsToPipe({SIGTERM, SIGINT});
    if (pipeEnd < 0)
        return; // the default action, ending at once, still applies
    terminationPipe = pipeEnd;
    auto* notifier = new QSocketNotifier(pipeEnd, QSocketNotifier::Read, &context);
    QObject::connect(notifier, &QSocketNotifier::activated, &context,
                     [pipeEnd, onSignal = std::move(onSignal)] {
                         char byte;
                         // Ends only when read() finds nothing more, so the read end has to be
                         // non-blocking.
                         while (::read(pipeEnd, &byte, 1) > 0)
                             onSignal(byte == SIGINT ? "SIGINT" : "SIGTERM");
                     });
}

int PendingTerminationFd() {
    return terminationPipe;
}

WaitResult WaitFor(int fd, short events, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    // Fixed once, so that restarts after EINTR do not lengthen the wait.
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // poll leaves out a descriptor of -1: with fd -1 this only sleeps.
        pollfd watched[2] = {{fd, events, 0}, {terminationPipe, POLLIN, 0}};
        // Rounded up: 0.4 ms left waits 1 ms, where 0 would spin until the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        const int polled = ::poll(watched, 2, int(std::max<long>(0, left.count())));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled < 0)
            return WaitResult::Failed;
        // Checked first, so a signal wins over a descriptor that is ready too.
        if (watched[1].revents & POLLIN)
            return WaitResult::Terminating;
        // Errors and hang-ups count as ready as well; the caller's next read or write meets them.
        if (watched[0].revents)
            return WaitResult::Ready;
        if (Clock::now() >= deadline)
            return WaitResult::TimedOut;
    }
}

} // namespace vellaro
