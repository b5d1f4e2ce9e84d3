#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace vellaro::test {

// Runs body in a child process, as the unprivileged user "nobody" when the
// tests run as root (root ignores file permissions), and returns the value
// body returned, or -1 when the child did not exit normally. Lets a test see
// what an ordinary user meets: read-only files and directories.
int RunUnprivileged(const std::function<int()>& body);

// Runs body in a child process whose files may grow to at most maxBytes, as a
// full disk would allow; returns what body returned, or -1.
int RunWithFileSizeLimit(long maxBytes, const std::function<int()>& body);

// File-size limits at which writing size bytes fails part-way: before the
// first byte, after it, half-way and one byte short.
std::vector<long> PartWayLimits(std::size_t size);

} // namespace vellaro::test
