/*
 * Reads the start of a file that OpenOwnFile has accepted into a buffer of fixed size, trims the
 * end of its first line, checks the line and copies it out as the password. Refusals about the
 * line name the rule broken, not its bytes.
 */
#include "relay/PasswordFile.h"

#include <array>
#include <cstring>
#include <string_view>

#include "platform/DescriptorIo.h"
#include "platform/FileDescriptor.h"
#include "platform/IoError.h"
#include "platform/ShownText.h"
#include "relay/OwnFile.h"

namespace vellaro {

namespace {

// Overwritten when it goes, whatever way the reading ends.
struct WipedBuffer {
    std::array<char, MaxPasswordBytes + 2> bytes; // the longest line, CR and LF
    ~WipedBuffer() { ::explicit_bzero(bytes.data(), bytes.size()); }
};

} // namespace

std::variant<std::string, Refusal> ReadPasswordFile(const std::string& path) {
    auto opened = OpenOwnFile(
        path, {"a password file", 077, "read or change it", "make it 0600 (chmod 600)"});
    if (auto* refusal = std::get_if<Refusal>(&opened))
        return std::move(*refusal);
    const FileDescriptor file = std::move(std::get<FileDescriptor>(opened));
    const auto refuse = [&](const std::string& reason) {
        return Refusal{ShownText(path) + ": " + reason};
    };

    WipedBuffer buffer;
    std::size_t length = 0;
    try {
        // A read may return only part of the line, so reading goes on until an LF, the end of the
        // file or a full buffer; only the new bytes are searched.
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
    // 1026 bytes without an LF leave at least 1025 once a CR is dropped, so the line is too long.
    if (lf == std::string_view::npos && length == buffer.bytes.size())
        return refuse("its first line is longer than 1024 bytes");
    line = line.substr(0, lf);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    // Needed besides the check above: 1025 bytes and an LF fit the buffer.
    if (line.size() > MaxPasswordBytes)
        return refuse("its first line is longer than 1024 bytes");
    if (line.empty())
        return refuse("its first line, the password, is empty");
    // The explicit length 2 keeps the NUL in the set searched for.
    if (line.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos)
        return refuse("the password holds a CR or NUL byte");
    return std::string(line);
}

} // namespace vellaro
