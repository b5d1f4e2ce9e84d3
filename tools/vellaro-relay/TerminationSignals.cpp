#include "TerminationSignals.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vellaro {

namespace {

// A signal handler may only write to a pipe; the event loop reads it.
int signalPipe[2] = {-1, -1};

void onSignal(int number) {
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

void OnTerminationSignals(QObject& context, std::function<void(const char* name)> onSignal) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the default action, ending at once, still applies
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &context);
    QObject::connect(notifier, &QSocketNotifier::activated, &context,
                     [onSignal = std::move(onSignal)] {
                         char byte;
                         while (::read(signalPipe[0], &byte, 1) > 0)
                             onSignal(byte == SIGINT ? "SIGINT" : "SIGTERM");
                     });
    struct sigaction action {};
    action.sa_handler = vellaro::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT})
        [[maybe_unused]] const int set = ::sigaction(signal, &action, nullptr);
}

} // namespace vellaro
