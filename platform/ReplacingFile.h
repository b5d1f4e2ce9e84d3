#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/DirectorySync.h"
#include "platform/FileDescriptor.h"

namespace vellaro {

// Writes a file so that a failure part-way never costs the file's previous
// content. A regular file is written as a new file in the same directory, one
// without a name where the file system allows it, and renamed over the target
// when complete, keeping the target's permission bits: a save that fails or is
// killed leaves the old content or the new, and no other file (a hidden file
// left by a kill in the instant between naming the new content and renaming
// it is removed by the next save of that target; see HiddenSaveFiles.h). Once
// commit() returns, the new content and its name are on the device (the
// directory flushed after the rename), unless the caller chose to flush the
// directories of a batch of saves itself (DirectorySyncs).
//
// Symbolic links are followed as the kernel's protected_symlinks follows
// them: in a sticky directory that every user may write to (/tmp), a link is
// followed only when it belongs to the user or to the directory's owner; a
// dangling one gets the file it names.
//
// Written in place instead, and never renamed over:
// - a writable file in a directory that takes no new file: its old bytes stay
//   unless the new content is sure to fit (see RewriteInPlace, which says what
//   can still leave a mix);
// - devices, pipes, and names under /dev/ or /proc/ or whose links lead there;
// - the program's own descriptors (/dev/stdout, /dev/stderr, /dev/fd/N,
//   /proc/self/fd/N), written through the descriptor at its position.
//
// Calling sequence: open(), write() any number of times, commit(). Destroying
// the object before commit() succeeds abandons the save.
//
// Error handling: open() returns the errno of a creation failure, or raises
// IoError for a name it refuses to follow (another user's link in a shared
// directory), creating nothing; write() and commit() raise IoError, and the
// save is then abandoned with the target as it was, but for a failure to
// flush the directory after the rename, when the target already holds the new
// content that may not survive a power loss.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Removes the new file unless commit() succeeded.
    ~ReplacingFile();

    // Prepares to replace target. Returns the errno of a creation failure (a
    // missing directory, a read-only target, a name the file system refuses),
    // or 0 when writing may begin; raises IoError for a link that is not
    // followed.
    int open(const std::string& target);

    // Appends bytes; raises IoError on failure.
    void write(std::string_view bytes);

    // Makes the new content the target's, durably; raises IoError on failure.
    void commit();

    // The same, but a new name is made durable only by later.sync(), which a
    // batch of saves calls once before it reports them done.
    void commit(DirectorySyncs& later);

    // As commit(later), for a batch of saves that has flushed their new
    // content to the device itself since their last write() (one syncfs for
    // all of them): the file's own flush, which would find nothing left to
    // write but still wait for the device, is left out.
    void commitFlushed(DirectorySyncs& later);

private:
    enum class Mode {
        Replace, // a new file, renamed over the target
        Rewrite, // a regular file rewritten in place at commit
        Stream,  // a device, pipe or descriptor, written as the bytes come
    };

    int openReplacement(const std::string& path);
    int openInPlace(const std::string& path);
    void commitReplacement(DirectorySyncs* later, bool flushed);
    void commitWith(DirectorySyncs* later, bool flushed);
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
