#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellaro {

// Writes a file so that a failure part-way never costs the file's previous
// content: a regular file is written as a new file in the same directory and
// renamed over the target when complete, keeping the target's permission bits.
// Targets that are not regular files (devices, pipes) are written in place.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Removes the new file unless commit() succeeded.
    ~ReplacingFile();

    // Prepares to replace target. Returns the errno of a creation failure (a
    // missing directory, a read-only target, a name the file system refuses),
    // or 0 when writing may begin.
    int open(const std::string& target);

    // Appends bytes; raises IoError on failure.
    void write(std::string_view bytes);

    // Makes the new content the target's; raises IoError on failure, in which
    // case the target keeps its previous content.
    void commit();

private:
    void discard() noexcept;

    int fd_ = -1;
    std::string target_;
    std::string temp_; // empty when writing in place
};

} // namespace vellaro
