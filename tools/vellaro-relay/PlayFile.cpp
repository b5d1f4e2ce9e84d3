/*
 * Reads a regular file of limited size whole into memory, and cuts such bytes into lines. A
 * refusal from reading names the path and the reason, while splitting accepts any bytes.
 */
#include "PlayFile.h"

#include "platform/DescriptorIo.h"
#include "platform/FileDescriptor.h"
#include "platform/IoError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellaro {

namespace {

CommandRefusal failure(const std::string& path, const char* what) {
    return CommandRefusal{path + ": " + what};
}

} // namespace

std::variant<std::string, CommandRefusal> ReadPlayFile(const std::string& path) {
    // Without O_NONBLOCK opening a FIFO would wait for a writer.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return failure(path, std::strerror(errno));
    struct stat info {};
    // Asks about the descriptor, not the path, so the answer holds for the file being read even if
    // the path is replaced meanwhile.
    if (::fstat(file.get(), &info) != 0)
        return failure(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return failure(path, "not a regular file");
    if (info.st_size > off_t(MaxPlayFileBytes))
        return failure(path, "larger than 1 MiB");

    // The size may change while reading; read one byte more than allowed to see it.
    std::string bytes;
    try {
        bytes = ReadAtMost(file.get(), MaxPlayFileBytes + 1);
    } catch (const IoError& error) {
        return failure(path, error.what());
    }
    // Exactly the limit passes; the extra byte shows there was more.
    if (bytes.size() > MaxPlayFileBytes)
        return failure(path, "larger than 1 MiB");
    return bytes;
}

std::vector<std::string> SplitPlayLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (const char ch : bytes) {
        if (ch == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string has unspecified contents, so it is emptied before the next line.
            line.clear();
        } else if (ch != '\r' && ch != '\0') {
            line += ch;
        }
    }
    // A last line without a newline counts too: "a\n\nb" gives "a", "" and "b", "a\n" just "a",
    // and no bytes no lines.
    if (!bytes.empty() && bytes.back() != '\n')
        lines.push_back(std::move(line));
    return lines;
}

} // namespace vellaro
