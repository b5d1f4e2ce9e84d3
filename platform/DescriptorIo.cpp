/*
 * Wraps the POSIX descriptor calls in loops that deal with partial transfers, signals and
 * non-blocking descriptors. ReadSome and WriteAll try the call first and poll only after it
 * reports that it would block, so a ready descriptor costs no extra call. ReadAtMost builds on
 * ReadSome, and OpenForReading on OpenForReadingIfPresent.
 */
#include "platform/DescriptorIo.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>

#include "platform/IoError.h"

namespace vellaro {

namespace {

// Waits until fd is ready for events, after a call found it not ready.
void waitFor(int fd, short events) {
    // The timeout of -1 waits without limit. A hang-up or an error on fd also ends the wait, and
    // the caller's repeated call then meets it.
    pollfd ready{fd, events, 0};
    while (::poll(&ready, 1, -1) < 0)
        if (errno != EINTR)
            throw IoError::fromErrno(errno);
}

} // namespace

FileDescriptor OpenForReading(const std::string& path) {
    FileDescriptor file = OpenForReadingIfPresent(path);
    if (!file.valid())
        throw IoError::fromErrno(ENOENT);
    return file;
}

FileDescriptor OpenForReadingIfPresent(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.valid() && errno == ENOENT)
        return file;
    if (!file.valid())
        throw IoError::fromErrno(errno);
    // F_SETFL replaces the whole set of status flags, so they are read first and only O_NONBLOCK
    // is taken out.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) < 0)
        throw IoError::fromErrno(errno);
    return file;
}

std::size_t ReadSome(int fd, void* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0)
            return std::size_t(got);
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            waitFor(fd, POLLIN);
        else if (errno != EINTR)
            throw IoError::fromErrno(errno);
    }
}

std::string ReadAtMost(int fd, std::size_t limit) {
    constexpr std::size_t Block = 64 * 1024;
    std::string bytes;
    while (bytes.size() < limit) {
        const std::size_t had = bytes.size();
        // The string grows before the read, which writes straight into it, and is then cut to what
        // arrived. With a limit of 100000 the first read asks for 65536 bytes and, if that is
        // filled, the second for 34464.
        bytes.resize(had + std::min(Block, limit - had));
        const std::size_t got = ReadSome(fd, bytes.data() + had, bytes.size() - had);
        bytes.resize(had + got);
        if (got == 0)
            break;
    }
    return bytes;
}

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written >= 0)
            bytes.remove_prefix(std::size_t(written));
        else if (errno == EAGAIN || errno == EWOULDBLOCK)
            waitFor(fd, POLLOUT);
        else if (errno != EINTR)
            throw IoError::fromErrno(errno);
    }
}

// The offset must advance with the bytes after a partial write. pwrite needs a seekable file; on a
// pipe it fails, which raises IoError.
void WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written >= 0) {
            bytes.remove_prefix(std::size_t(written));
            offset += written;
        } else if (errno != EINTR) {
            throw IoError::fromErrno(errno);
        }
    }
}

} // namespace vellaro
