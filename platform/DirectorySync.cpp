#include "platform/DirectorySync.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/FileDescriptor.h"
#include "platform/IoError.h"

namespace vellaro {

void SyncDirectory(const std::string& directory) {
    const FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        // Only read access opens a directory; without it, as for a file
        // system that cannot flush one, the name is as durable as the system
        // makes it.
        if (errno == EACCES)
            return;
        throw IoError::fromErrno(errno);
    }
    if (::fsync(dir.get()) != 0 && errno != EINVAL)
        throw IoError::fromErrno(errno);
}

void DirectorySyncs::add(const std::string& directory) {
    if (std::find(directories_.begin(), directories_.end(), directory) == directories_.end())
        directories_.push_back(directory);
}

void DirectorySyncs::sync() {
    while (!directories_.empty()) {
        SyncDirectory(directories_.back());
        directories_.pop_back();
    }
}

} // namespace vellaro
