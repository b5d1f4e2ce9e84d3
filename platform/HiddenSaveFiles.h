#pragma once

#include "platform/FileDescriptor.h"

#include <string>
#include <sys/types.h>

namespace vellaro {

// The files a save makes beside its target: hidden, so that file lists never
// show a save under way. A save holds a lock on its new content from before it
// has a name until it is renamed over the target, so that a hidden file left
// by a save that was killed in between can be told from one in use, and the
// next save in that directory removes it.

// Locks the new content of a save; as long as fd stays open, no other save
// takes its hidden name for a leftover.
void LockSaveContent(int fd) noexcept;

// Gives the unnamed file fd the name path; 0, or the errno (EEXIST when the
// name is taken).
int LinkDescriptor(int fd, const std::string& path);

// Gives the unnamed, locked file fd a new hidden name in directory, stored in
// name; 0, or the errno.
int LinkHiddenName(int fd, const std::string& directory, std::string& name);

// Creates a new hidden file in directory, locked, for file systems that keep
// no unnamed files; 0, or the errno.
int CreateHiddenFile(const std::string& directory, mode_t mode, FileDescriptor& file,
                     std::string& name);

// Removes the hidden files in directory that no save holds any more.
void RemoveAbandonedSaves(const std::string& directory) noexcept;

} // namespace vellaro
