#pragma once

#include "platform/FileDescriptor.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vellaro {

// Writes a file so that a failure part-way never costs the file's previous
// content. A regular file is written as a new file in the same directory, one
// without a name where the file system allows it, and renamed over the target
// when complete, keeping the target's permission bits: a save that fails or is
// killed leaves the old content or the new, and no other file (a hidden file
// left by a kill in the instant between naming the new content and renaming
// it is removed by the next save in that directory). Symbolic links are
// followed; a dangling one gets the file it names.
//
// Written in place instead, and never renamed over:
// - a writable file in a directory that takes no new file: its old bytes stay
//   unless the new content is sure to fit (see RewriteInPlace, which says what
//   can still leave a mix);
// - devices, pipes, and names under /dev/ or /proc/ or whose links lead there;
// - the program's own descriptors (/dev/stdout, /dev/stderr, /dev/fd/N,
//   /proc/self/fd/N), written through the descriptor at its position.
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
    enum class Mode {
        Replace, // a new file, renamed over the target
        Rewrite, // a regular file rewritten in place at commit
        Stream,  // a device, pipe or descriptor, written as the bytes come
    };

    int openReplacement(const std::string& path);
    int openInPlace(const std::string& path);
    void commitReplacement();
    void closeChecked();
    void discard() noexcept;

    Mode mode_ = Mode::Replace;
    FileDescriptor file_;
    std::string target_;
    bool targetExisted_ = false;
    // For Replace: the new content's hidden name, empty while it has none.
    std::string temp_;
    std::string pending_; // for Rewrite: the content to write
};

} // namespace vellaro
