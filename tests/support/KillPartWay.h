#pragma once

#include <functional>

namespace vellaro::test {

// Runs body over and over in a child process, kills the child with SIGKILL
// once pauseMicros have passed since it began body, and waits for it: as a crash would stop body
// wherever it is.
void KillPartWay(const std::function<void()>& body, long pauseMicros);

// Runs body in a child process that is then killed with SIGKILL, before it
// can clean anything up; true when it died so.
bool RunThenKill(const std::function<void()>& body);

} // namespace vellaro::test
