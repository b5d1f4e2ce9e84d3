/*
 * Creates the files one by one and marks the directory as made only after the last, so a failure
 * part way leaves path() empty.
 */
#include "FilledDirectory.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vellaro::bench {

FilledDirectory::FilledDirectory(int count) {
    for (int i = 0; i < count; ++i) {
        char name[32];
        // Steps through the numbers by 7919, wrapping at count: with 100000 files, i = 13 gives
        // 102947 % 100000, "art-02947.txt". A count that is a multiple of 7919 would repeat names,
        // which O_EXCL refuses.
        std::snprintf(name, sizeof name, "art-%05d.txt", int((i * 7919LL) % count));
        const int fd =
            ::open(directory_.file(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        ::close(fd);
    }
    made_ = true;
}

} // namespace vellaro::bench
