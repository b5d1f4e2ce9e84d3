#pragma once

#include <string>
#include <vector>

namespace vellaro {

// Making a new name durable. A rename or a new link is in the directory, not
// in the file: until the directory itself is flushed to the device, a power
// loss can undo it, bringing back the old file or none, even though the
// file's content was flushed.
//
// Error handling: a directory that cannot be opened for reading (a
// write-only one) or whose file system cannot flush directories (EINVAL,
// as for kernel files) is left to the system; any other failure raises
// IoError, since the name may then not survive.

// Flushes directory to the device.
void SyncDirectory(const std::string& directory);

// The directories of a batch of saves whose new names are not yet durable,
// so that each is flushed once for the whole batch (see ReplacingFile's
// commit). Directories that are never synced are flushed in the system's own
// time.
class DirectorySyncs {
public:
    // Notes that directory holds a new name.
    void add(const std::string& directory);

    // Flushes each directory noted, once, and forgets them; raises IoError at
    // the first failure, the directories not yet flushed still noted.
    void sync();

    bool empty() const { return directories_.empty(); }

private:
    std::vector<std::string> directories_;
};

} // namespace vellaro
