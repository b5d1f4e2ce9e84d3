#pragma once

#include <string>

#include "platform/IoError.h"
#include "platform/ReplacingFile.h"

namespace vellaro::test {

// Saves content to path with ReplacingFile: 0, or the errno of the failure.
inline int SaveBytes(const std::string& path, const std::string& content) {
    ReplacingFile file;
    if (const int error = file.open(path))
        return error;
    try {
        file.write(content);
        file.commit();
    } catch (const IoError& error) {
        return error.error();
    }
    return 0;
}

} // namespace vellaro::test
