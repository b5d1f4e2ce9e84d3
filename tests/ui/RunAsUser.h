#pragma once

#include <filesystem>
#include <unistd.h>

#include <QCoreApplication>

#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace vellaro::test {

// Runs one test function of this executable (optionally "function:row") in a
// new process of its own, as an ordinary user; its exit status, 0 when it
// passed. For cases that root would pass for the wrong reason: root reads
// and writes any file. The process runs a copy of the executable, in the
// copy's directory, as the build tree may lie where that user cannot go (a
// clone in root's home).
inline int RunTestAsUser(const char* function) {
    const TempDir dir;
    const std::string copy = dir.file("test");
    std::error_code error;
    std::filesystem::copy_file(QCoreApplication::applicationFilePath().toStdString(), copy, error);
    if (error)
        return 104;
    return RunUnprivileged([&] {
        char* argv[] = {const_cast<char*>(copy.c_str()), const_cast<char*>(function), nullptr};
        if (::chdir(dir.path().c_str()) == 0)
            ::execv(copy.c_str(), argv);
        return 103;
    });
}

} // namespace vellaro::test
