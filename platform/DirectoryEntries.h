#pragma once

#include <string>
#include <vector>

namespace vellaro {

// What the file browser lists of one directory. Names are the file system's
// own bytes, sorted with ASCII letter case ignored (ties in byte order), as a
// user scanning a list expects. Names starting with "." are hidden and left
// out. A directory that cannot be read lists nothing.

// Regular files and links to regular files: never a directory, device, pipe
// or socket, so that opening a listed name cannot block.
std::vector<std::string> ListRegularFiles(const std::string& directory);

// Subdirectories and links to directories.
std::vector<std::string> ListSubdirectories(const std::string& directory);

// Makes directory the process's current directory. Raises IoError when the
// system refuses.
void ChangeDirectory(const std::string& directory);

// The process's current directory as the system reports it (no trailing "/"
// except for "/"). Raises IoError when the system cannot tell it.
std::string CurrentDirectory();

// directory + "/" + name, without a doubled "/" when directory is "/".
std::string JoinPath(const std::string& directory, const std::string& name);

// What comes before the last "/" of path: "." when there is none, "/" for a
// name in the root.
std::string DirectoryOf(const std::string& path);

// What comes after the last "/" of path (all of it when there is none).
std::string NameOf(const std::string& path);

// True when path (links followed) is a directory.
bool IsDirectory(const std::string& path);

// True when path (links followed) exists and is not a directory.
bool FileExists(const std::string& path);

// True when path (links followed) is a regular file: never a directory,
// device, pipe or socket, so that opening it cannot block.
bool IsRegularFile(const std::string& path);

// Removes the name path (a link itself, not what it points to). False when
// there was none or the system refused; the reason is not kept.
bool RemoveFile(const std::string& path);

} // namespace vellaro
