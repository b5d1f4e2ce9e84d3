#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace vellaro::test {

// A small file system of its own, mounted on a fresh directory for as long as
// the object lives, so that a test meets a real tmpfs, ext4 or ext2 (which
// cannot reserve space), full if it likes, wherever it runs. Mounting needs root: the mount is made
// in a mount namespace of the test process's own, so that it goes with the process whatever
// happens. When it cannot be made, mounted() is false, why() says why and the test skips.
class ScratchMount {
public:
    enum class Kind { Tmpfs, Ext4, Ext2 };

    // options: more mount options for an ext4 or ext2 ("commit=600").
    ScratchMount(Kind kind, std::size_t bytes, const std::string& options = {});
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;
    ~ScratchMount();

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

    // The file system's root, open to every user.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // For an ext4: what the device holds of the file name in the root as a
    // power loss at this moment would leave it (the image as the device has
    // it, its journal replayed); nothing when the file is not there.
    std::optional<std::string> afterPowerLoss(const std::string& name) const;

private:
    TempDir dir_;
    std::string path_;
    bool mounted_ = false;
    std::string why_;
};

const char* KindName(ScratchMount::Kind kind);

// Writes the file filler until its file system has no room for one byte more.
void FillFileSystem(const std::string& filler);

// EntriesOf(directory) less what a file system puts there itself (the
// lost+found of an ext root): what saves left.
std::vector<std::string> SavedEntries(const std::string& directory);

} // namespace vellaro::test
