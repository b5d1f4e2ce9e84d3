#pragma once

#include <functional>

namespace vellaro::test {

// Runs body over and over in a child process, kills the child with SIGKILL
// once pauseMicros have passed, and waits for it: as a crash would stop body
// wherever it is.
void KillPartWay(const std::function<void()>& body, long pauseMicros);

} // namespace vellaro::test
