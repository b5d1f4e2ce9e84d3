#pragma once

#include <string>
#include <sys/types.h>

#include "platform/FileDescriptor.h"

namespace vellaro {

// The files a save makes beside its target: hidden, so that file lists never
// show a save under way, and named for the target, so that the next save of
// the target finds what a killed one left without listing the directory.
//
// A save of target takes one of HiddenSaveSlots names in target's directory:
// ".~vellaro-", 16 lowercase hexadecimal digits (a hash of the user's id and
// the target's name) and "-0" to "-7". It holds a lock on its new content
// from before the content has a name until it is renamed over the target, so
// that a hidden file left by a save killed in between can be told from one in
// use.
//
// Clean-up: such a file is removed only when it is a regular file with no
// other name, belongs to the user, is of that exact name, and no one holds a
// lock on it (flock or a POSIX record lock); a link of that name is never
// followed. A file system that keeps no locks keeps its leftovers.
//
// Error handling: each function returns 0 or the errno of the failure; EEXIST
// when every name of the target is held by another save or by another user's
// file.

inline constexpr int HiddenSaveSlots = 8;

// The hidden name of slot (0 to HiddenSaveSlots - 1) for target, a path.
std::string HiddenSaveName(const std::string& target, int slot);

// Locks the new content of a save; as long as fd stays open, no other save
// takes its hidden name for a leftover.
void LockSaveContent(int fd) noexcept;

// Gives the unnamed file fd the name path; 0, or the errno (EEXIST when the
// name is taken).
int LinkDescriptor(int fd, const std::string& path);

// Gives the unnamed, locked file fd a free hidden name of target, stored in
// name.
int LinkHiddenName(int fd, const std::string& target, std::string& name);

// Creates a new hidden file of target, locked, for file systems that keep no
// unnamed files.
int CreateHiddenFile(const std::string& target, mode_t mode, FileDescriptor& file,
                     std::string& name);

// Removes the hidden files of target that no save holds any more: a few
// lookups by name, whatever the size of the directory.
void RemoveAbandonedSaves(const std::string& target) noexcept;

} // namespace vellaro
