#pragma once

#include <string_view>

namespace vellaro {

// Rewrites the regular file open for writing as fd with bytes, where it is,
// for a file that cannot be replaced by a new one. Its old bytes stay as they
// are unless the new content is sure to fit: the file-size limit (ulimit -f)
// is checked and the space reserved first (where the file system cannot
// reserve, its free space is checked instead). Then the bytes are written from
// the start, the file is cut to their length and flushed to the device.
// Raises IoError. What can still leave a mix of old and new bytes: a device
// error in the middle of the writing, the program killed in the middle of it,
// or a file system that needs new space to overwrite (copy on write).
void RewriteInPlace(int fd, std::string_view bytes);

} // namespace vellaro
