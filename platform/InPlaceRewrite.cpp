#include "platform/InPlaceRewrite.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/DescriptorIo.h"
#include "platform/IoError.h"

namespace vellaro {

namespace {

void checkFileSizeLimit(std::size_t size) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        size > limit.rlim_cur)
        throw IoError::fromErrno(EFBIG);
}

// Where blocks cannot be reserved: the free space must hold the blocks the new
// content needs beyond those the file has, with room for the blocks that map
// them on file systems that keep such maps.
void checkFreeSpace(int fd, const struct stat& file, std::size_t size) {
    struct statvfs volume {};
    if (::fstatvfs(fd, &volume) != 0)
        throw IoError::fromErrno(errno);
    if (volume.f_blocks == 0)
        return; // procfs and the like count no space
    const unsigned long long block = volume.f_frsize ? volume.f_frsize : volume.f_bsize;
    const unsigned long long blocks = (size + block - 1) / block;
    const unsigned long long mapBlocks = blocks / (block / 4) + 1;
    const unsigned long long needed = (blocks + mapBlocks) * block;
    const unsigned long long allocated = (unsigned long long)file.st_blocks * 512;
    if (needed > allocated && needed - allocated > volume.f_bavail * block)
        throw IoError::fromErrno(ENOSPC);
}

void reserve(int fd, const struct stat& file, std::size_t size) {
    if (size == 0)
        return;
    int result;
    do {
        // The size stays as it is, so the old content is all the file shows.
        result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size));
    } while (result != 0 && errno == EINTR);
    if (result == 0)
        return;
    const int error = errno;
    if (error == EOPNOTSUPP || error == ENOSYS) {
        checkFreeSpace(fd, file, size);
        return;
    }
    // Gives back what a reservation that ran out of room did take, past the
    // end; the bytes stay as they are.
    [[maybe_unused]] const int freed = ::ftruncate(fd, file.st_size);
    throw IoError::fromErrno(error);
}

} // namespace

void RewriteInPlace(int fd, std::string_view bytes) {
    struct stat file {};
    if (::fstat(fd, &file) != 0)
        throw IoError::fromErrno(errno);
    checkFileSizeLimit(bytes.size());
    reserve(fd, file, bytes.size());
    WriteAllAt(fd, bytes, 0);
    // Only a longer old content needs cutting; kernel files cannot be cut.
    if (file.st_size > off_t(bytes.size()) && ::ftruncate(fd, off_t(bytes.size())) != 0)
        throw IoError::fromErrno(errno);
    // EINVAL: a file that cannot be synchronised (a kernel file) has nothing to flush.
    if (::fsync(fd) != 0 && errno != EINVAL)
        throw IoError::fromErrno(errno);
}

} // namespace vellaro
