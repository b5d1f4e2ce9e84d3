#pragma once

#include <string>

#include "support/TempDir.h"

namespace vellaro::bench {

// An empty directory of its own, made as the current directory for as long
// as the object lives, so that what the editor reads and writes at start and
// exit (settings, start-up picture) is the same on every run. The previous
// current directory comes back afterwards, and the directory is removed.
class ScratchDirectory {
public:
    ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory();

    const std::string& path() const { return directory_.path(); }

private:
    std::string previous_;
    test::TempDir directory_;
};

} // namespace vellaro::bench
