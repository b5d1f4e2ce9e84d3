#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "relay/Refusal.h"

namespace vellaro {

// The largest file the relay plays.
inline constexpr std::size_t MaxPlayFileBytes = 1024 * 1024;

// The whole content of the regular file path, read at once so that later
// changes to the file cannot touch a play under way; refused when it is not a
// readable regular file, is one of the kernel's on a pseudo file system (proc,
// sysfs and the like), or holds more than MaxPlayFileBytes. Never waits on a
// FIFO or a device. The reason shows path by ShownText.
std::variant<std::string, Refusal> ReadPlayFile(const std::string& path);

// The lines of a play file: split at LF, with every CR and NUL dropped so that
// no line can end early on the wire. A last line without LF counts; the end of
// the file after a final LF does not.
std::vector<std::string> SplitPlayLines(std::string_view bytes);

} // namespace vellaro
