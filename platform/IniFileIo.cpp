#include "platform/IniFile.h"

#include "platform/FileDescriptor.h"
#include "platform/IoError.h"
#include "platform/ReplacingFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vellaro {

IniFile ReadIniFile(const std::string& path) {
    // Non-blocking, so that a pipe by that name cannot hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return IniFile();
        throw IoError::fromErrno(errno);
    }
    const FileDescriptor file(fd);
    std::string text;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            break; // an empty pipe
        if (got < 0)
            throw IoError::fromErrno(errno); // a directory gives EISDIR here
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return IniFile(std::move(text));
}

void WriteIniFile(const std::string& path, const IniFile& ini) {
    const IoError failure("Unable to write to " + path);
    ReplacingFile file;
    if (file.open(path) != 0)
        throw failure;
    try {
        file.write(ini.text());
        file.commit();
    } catch (const IoError&) {
        throw failure;
    }
}

} // namespace vellaro
