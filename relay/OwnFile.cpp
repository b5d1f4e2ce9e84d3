/*
 * Opens first and judges afterwards: one fstat of the open descriptor supplies type, owner and
 * permissions, checked in that order, and the first failure gives the refusal. The caller gets the
 * same descriptor that was judged.
 */
#include "relay/OwnFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ShownText.h"

namespace vellaro {

std::variant<FileDescriptor, Refusal> OpenOwnFile(const std::string& path,
                                                  const OwnFileRule& rule) {
    const auto refuse = [&](const std::string& reason) {
        return Refusal{ShownText(path) + ": " + reason};
    };
    // Without O_NONBLOCK opening a FIFO would wait for a writer.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.valid())
        return refuse(std::strerror(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return refuse(std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return refuse("not a regular file");
    if (info.st_uid != ::geteuid())
        return refuse(std::string("belongs to another user; ") + rule.kind + " must be your own");
    // One shared bit refuses: with forbidden 022, mode 0664 is refused for its 0020, while 0644
    // passes.
    if ((info.st_mode & rule.forbidden) != 0) {
        char mode[8];
        // Four octal digits at most remain after the mask: 0100664 shows as 0664.
        std::snprintf(mode, sizeof mode, "%04o", unsigned(info.st_mode & 07777));
        return refuse(std::string("has mode ") + mode + ", so others may " + rule.risk + "; " +
                      rule.remedy);
    }
    return file;
}

} // namespace vellaro
