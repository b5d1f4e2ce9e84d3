/*
 * Forwards signals through one process-wide pipe, written by the handler and read by the caller.
 */
#include "platform/SignalPipe.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vellaro {

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int number) {
    const char byte = char(number);
    // A full pipe drops the byte instead of blocking the interrupted thread.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

int RouteSignalsToPipe(std::initializer_list<int> numbers) {
    // Made before any handler is installed, so onSignal finds a valid write end.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : numbers)
        [[maybe_unused]] const int set = ::sigaction(signal, &action, nullptr);
    return signalPipe[0];
}

} // namespace vellaro
