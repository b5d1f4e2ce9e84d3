/*
 * Switches into a fresh directory and back; previous_ is read first, and the destructor leaves
 * directory_ before that member is destroyed, without throwing.
 */
#include "ScratchDirectory.h"

#include <filesystem>

namespace vellaro::bench {

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(directory_.path());
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

} // namespace vellaro::bench
