#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "platform/FileDescriptor.h"

namespace vellaro {

// Reading and writing through descriptors, whole. Each call retries a system
// call that a signal cut short, and waits when a descriptor that another
// program left non-blocking (a pipe shared with it) has nothing to read or no
// room yet. Any other failure raises IoError with the system's text.

// Opens path for reading. The open never waits for a FIFO's writer; reads then
// wait for data as usual, so that a pipe is read to its real end.
FileDescriptor OpenForReading(const std::string& path);

// OpenForReading for a file that may well not be there: when path does not
// exist, a descriptor holding none instead of IoError, so that the usual case
// costs no exception.
FileDescriptor OpenForReadingIfPresent(const std::string& path);

// Reads up to size bytes into buffer; 0 only at the end of the input.
std::size_t ReadSome(int fd, void* buffer, std::size_t size);

// What fd gives from its position to its end, but no more than limit bytes.
std::string ReadAtMost(int fd, std::size_t limit);

// Writes all of bytes at fd's position.
void WriteAll(int fd, std::string_view bytes);

// Writes all of bytes from offset on, leaving fd's position alone.
void WriteAllAt(int fd, std::string_view bytes, off_t offset);

} // namespace vellaro
