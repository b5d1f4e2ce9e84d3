#pragma once

#include <chrono>
#include <functional>

class QObject;

namespace vellaro {

// From now on SIGTERM and SIGINT no longer end the program at once: each one
// calls onSignal from context's event loop with its name ("SIGTERM",
// "SIGINT"), so that the program can end in order.
void OnTerminationSignals(QObject& context, std::function<void(const char* name)> onSignal);

// A descriptor that is readable while a termination signal has come that the
// event loop has not taken yet; -1 before OnTerminationSignals. A wait inside
// a call from the event loop polls it beside what it waits for, and gives up
// when it is readable, so that a signal ends the program at once whatever the
// program waits for.
int PendingTerminationFd();

// Waits up to timeout for events on fd (as poll does, restarted when
// interrupted); what came of them. Gives up at once when a termination
// signal is pending.
enum class WaitResult { Ready, TimedOut, Terminating, Failed };
WaitResult WaitFor(int fd, short events, std::chrono::milliseconds timeout);

} // namespace vellaro
