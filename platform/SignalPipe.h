#pragma once

#include <initializer_list>

namespace vellaro {

// Turns signals into bytes an event loop can read: from now on each of
// numbers, instead of its action, writes its number as one byte to a pipe,
// whose read end (non-blocking, closed on exec) this returns. A signal handler
// may do no more than that; the loop does the rest. -1 when no pipe can be
// made, and the signals keep their actions. Once per process: the pipe and
// the handler are the process's.
int RouteSignalsToPipe(std::initializer_list<int> numbers);

} // namespace vellaro
