#include "textfile/ColorTextReader.h"

#include "platform/IoError.h"
#include "textfile/ColorTextDecoder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellaro {

namespace {

// Reads a file in large blocks, one chunk for the decoder each; a read error
// raises IoError.
class FileSource {
public:
    explicit FileSource(const std::string& fileName) {
        // Non-blocking, so that a pipe with no writer cannot hang the reader.
        fd_ = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0)
            throw IoError::fromErrno(errno);
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
            const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
            ::close(fd_);
            throw IoError::fromErrno(error);
        }
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    ~FileSource() { ::close(fd_); }

    std::span<const std::uint8_t> nextChunk() {
        if (ended_)
            return {};
        ssize_t got;
        do {
            got = ::read(fd_, buffer_, sizeof buffer_);
        } while (got < 0 && errno == EINTR);
        if (got < 0 && errno == EAGAIN)
            got = 0; // an empty pipe
        if (got < 0)
            throw IoError::fromErrno(errno);
        if (got == 0) {
            ended_ = true;
            return {};
        }
        return {buffer_, static_cast<std::size_t>(got)};
    }

private:
    int fd_ = -1;
    std::uint8_t buffer_[64 * 1024];
    bool ended_ = false;
};

void finishLoad() {
    SelectionRect.Top = 100;
    SelectionRect.Bottom = 100;
}

} // namespace

bool IsAnsiFileName(std::string_view FileName) {
    const auto separator = FileName.find_last_of("\\:/");
    const std::string_view base =
        separator == std::string_view::npos ? FileName : FileName.substr(separator + 1);
    const auto dot = base.find_last_of('.');
    return dot != std::string_view::npos && base.substr(dot) == ".ans";
}

void ReadPictureText(const std::string& FileName) {
    FileSource in(FileName);
    ClearPicture();
    DecodeColorText(in, IsAnsiFileName(FileName), PictureCellPlacer{}, PictureRows);
    finishLoad();
}

void ReadPictureBytes(std::span<const std::uint8_t> bytes, bool ansi) {
    ByteSpanSource in(bytes);
    ClearPicture();
    DecodeColorText(in, ansi, PictureCellPlacer{}, PictureRows);
    finishLoad();
}

} // namespace vellaro
