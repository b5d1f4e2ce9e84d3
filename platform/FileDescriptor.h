#pragma once

#include <unistd.h>

namespace vellaro {

// An open POSIX file descriptor, closed when the object goes; -1 holds none.
// A close whose failure matters is made by hand: ::close(file.release()).
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Closes the descriptor held, if any, and holds fd instead.
    void reset(int fd = -1) noexcept {
        if (fd_ >= 0 && fd_ != fd) {
            // Whatever a close reports, the descriptor is gone: a writer
            // that must know closes it itself first.
            [[maybe_unused]] const int closed = ::close(fd_);
        }
        fd_ = fd;
    }

    // Gives the descriptor up without closing it; the object then holds none.
    int release() noexcept {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

} // namespace vellaro
