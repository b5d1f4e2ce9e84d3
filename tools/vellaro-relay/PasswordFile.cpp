/*
 * Takes a password from the first line of a file, once the opened file has passed checks of its
 * type, owner and mode. Each failed check ends the reading with a refusal that names the path. The
 * bytes go into a fixed buffer on the stack that is wiped on return; the returned string is a
 * separate copy, which the wiping does not reach.
 */
#include "PasswordFile.h"

#include "platform/DescriptorIo.h"
#include "platform/FileDescriptor.h"
#include "platform/IoError.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vellaro {

namespace {

// Overwritten when it goes, whatever way the reading ends.
struct WipedBuffer {
    std::array<char, MaxPasswordBytes + 2> bytes; // the longest line, CR and LF
    // Unlike memset, explicit_bzero is not optimized away when the buffer is about to vanish.
    ~WipedBuffer() { ::explicit_bzero(bytes.data(), bytes.size()); }
};

} // namespace

std::variant<std::string, Refusal> ReadPasswordFile(const std::string& path) {
    const auto refuse = [&](const std::string& reason) { return Refusal{path + ": " + reason}; };
    // Without O_NONBLOCK opening a FIFO would wait for a writer.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.valid())
        return refuse(std::strerror(errno));
    // The open file itself is judged, so that a name changed meanwhile cannot slip through.
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return refuse(std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return refuse("not a regular file");
    if (info.st_uid != ::geteuid())
        return refuse("belongs to another user; a password file must be your own");
    // Tests the bits of group and others: 0640 leaves 040 and is refused, while 0600 and 0400
    // leave 0.
    if ((info.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(info.st_mode & 07777));
        return refuse(std::string("has mode ") + mode +
                      ", so others may read or change it; make it 0600 (chmod 600)");
    }

    WipedBuffer buffer;
    std::size_t length = 0;
    try {
        // A read may return less than asked, so reading goes on until an LF, the end of the file
        // or a full buffer. Only the new bytes are searched.
        while (length < buffer.bytes.size()) {
            const std::size_t got =
                ReadSome(file.get(), buffer.bytes.data() + length, buffer.bytes.size() - length);
            length += got;
            if (got == 0 || std::memchr(buffer.bytes.data() + length - got, '\n', got))
                break;
        }
    } catch (const IoError& error) {
        return refuse(error.what());
    }
    std::string_view line(buffer.bytes.data(), length);
    const std::size_t lf = line.find('\n');
    if (lf == std::string_view::npos && length == buffer.bytes.size())
        return refuse("its first line is longer than 1024 bytes");
    // Without an LF, lf is npos and the whole of what was read is the line.
    line = line.substr(0, lf);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    // Still needed after the check above: 1025 bytes and an LF fit the buffer of 1026.
    if (line.size() > MaxPasswordBytes)
        return refuse("its first line is longer than 1024 bytes");
    if (line.empty())
        return refuse("its first line, the password, is empty");
    // The explicit length 2 keeps the NUL in the set; without it the literal would end there.
    if (line.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos)
        return refuse("the password holds a CR or NUL byte");
    return std::string(line);
}

} // namespace vellaro
