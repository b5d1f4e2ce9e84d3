/*
 * Loads colour text into Picture from a named file, an open descriptor or bytes in memory. Files
 * and descriptors both pass through readPicture, which reads them in chunks with FileSource, while
 * bytes in memory are wrapped in a ByteSpanSource. In each case Picture is cleared,
 * DecodeColorText pulls from the source and places cells, and finishLoad comes last, so an
 * exception during decoding leaves SelectionRect as it was.
 */
#include "textfile/ColorTextReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/DescriptorIo.h"
#include "platform/FileDescriptor.h"
#include "platform/IoError.h"
#include "textfile/ColorTextDecoder.h"

namespace vellaro {

namespace {

// Reads a file in large blocks, one chunk for the decoder each; a read error
// raises IoError.
class FileSource {
public:
    // A directory raises IoError before anything is read.
    explicit FileSource(FileDescriptor file) : file_(std::move(file)) {
        struct stat st {};
        if (::fstat(file_.get(), &st) != 0)
            throw IoError::fromErrno(errno);
        if (S_ISDIR(st.st_mode))
            throw IoError::fromErrno(EISDIR);
    }

    // The span points into buffer_, so the next call overwrites what it shows; an empty span means
    // the end.
    std::span<const std::uint8_t> nextChunk() {
        // Once the end is seen the descriptor is not read again: a terminal could otherwise
        // deliver more after its end.
        if (ended_)
            return {};
        const std::size_t got = ReadSome(file_.get(), buffer_, sizeof buffer_);
        if (got == 0) {
            ended_ = true;
            return {};
        }
        return {buffer_, got};
    }

private:
    FileDescriptor file_;
    std::uint8_t buffer_[64 * 1024];
    bool ended_ = false;
};

void finishLoad() {
    SelectionRect.Top = 100;
    SelectionRect.Bottom = 100;
}

void readPicture(FileDescriptor file, bool ansi) {
    // Built before ClearPicture, so that a directory or a failed fstat raises while Picture still
    // holds its old cells.
    FileSource in(std::move(file));
    ClearPicture();
    DecodeColorText(in, ansi, PictureCellPlacer{}, PictureRows);
    finishLoad();
}

} // namespace

bool IsAnsiFileName(std::string_view FileName) {
    const auto separator = FileName.find_last_of("\\:/");
    const std::string_view base =
        separator == std::string_view::npos ? FileName : FileName.substr(separator + 1);
    const auto dot = base.find_last_of('.');
    // "dir.ans/logo" has no dot in its base name, "a.ans.txt" gives ".txt" and "A.ANS" differs in
    // case: none of them counts.
    return dot != std::string_view::npos && base.substr(dot) == ".ans";
}

void ReadPictureText(const std::string& FileName) {
    readPicture(OpenForReading(FileName), IsAnsiFileName(FileName));
}

void ReadPictureFrom(int descriptor, bool ansi) {
    // FileDescriptor gets a duplicate of its own, which keeps the caller's descriptor open; both
    // share one file position, so the caller's moves too.
    FileDescriptor file(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
    if (!file.valid())
        throw IoError::fromErrno(errno);
    readPicture(std::move(file), ansi);
}

void ReadPictureBytes(std::span<const std::uint8_t> bytes, bool ansi) {
    ByteSpanSource in(bytes);
    ClearPicture();
    DecodeColorText(in, ansi, PictureCellPlacer{}, PictureRows);
    finishLoad();
}

} // namespace vellaro
