#pragma once

#include "support/Unprivileged.h"

#include <QCoreApplication>
#include <unistd.h>

namespace vellaro::test {

// Runs one test function of this executable (optionally "function:row") in a
// new process of its own, as an ordinary user; its exit status, 0 when it
// passed. For cases that root would pass for the wrong reason: root reads
// and writes any file.
inline int RunTestAsUser(const char* function) {
    QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    return RunUnprivileged([&] {
        char* argv[] = {self.data(), const_cast<char*>(function), nullptr};
        ::execv(self.constData(), argv);
        return 103;
    });
}

} // namespace vellaro::test
