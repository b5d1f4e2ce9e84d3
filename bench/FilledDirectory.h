#pragma once

#include <string>

#include "support/TempDir.h"

namespace vellaro::bench {

// A fresh directory holding count empty files ("art-00042.txt"), made out of
// their sorted order so that a listing sorts, and removed with the object.
class FilledDirectory {
public:
    explicit FilledDirectory(int count);
    FilledDirectory(const FilledDirectory&) = delete;
    FilledDirectory& operator=(const FilledDirectory&) = delete;

    // Empty when the files could not be made.
    const std::string& path() const { return made_ ? directory_.path() : none_; }

private:
    test::TempDir directory_;
    bool made_ = false;
    std::string none_;
};

} // namespace vellaro::bench
