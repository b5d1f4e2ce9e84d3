/*
 * Writes a large text file and a short one on the first call of BigInput, then hands out the same
 * paths for the rest of the process.
 */
#include "BigInput.h"

#include <fstream>
#include <stdexcept>

#include "ReaderInputs.h"
#include "support/TempDir.h"

namespace vellaro::bench {

namespace {

constexpr std::size_t MiB = 1 << 20;

// A mebibyte of whole lines written 1024 times, and its first 50 lines.
void writeFiles(const BigInputFiles& files) {
    const std::vector<std::uint8_t> bytes = MakeReaderInput(InputShape::DenseCodes, false, MiB);
    const std::string text(bytes.begin(), bytes.end());
    // Cut after the last line feed, so that repeated blocks join at line ends instead of running a
    // partial line into the next block.
    const std::string block = text.substr(0, text.rfind('\n') + 1);
    std::size_t pictureEnd = 0;
    for (int line = 0; line < 50; ++line)
        pictureEnd = block.find('\n', pictureEnd) + 1;

    std::ofstream picture(files.picture, std::ios::binary);
    picture << block.substr(0, pictureEnd);
    std::ofstream large(files.large, std::ios::binary);
    // Counts bytes, not blocks: the file ends with the first block that reaches 1 GiB.
    for (std::size_t written = 0; written < 1024 * MiB; written += block.size())
        large.write(block.data(), static_cast<std::streamsize>(block.size()));
    // Closed before the check, because closing writes out what is still buffered and can itself
    // fail.
    picture.close();
    large.close();
    if (!picture || !large)
        throw std::runtime_error("cannot write the large input");
}

// Makes the files, and removes them with their directory when the process
// ends.
struct OwnedFiles : BigInputFiles {
    // dir is already built when this body runs, so its paths can be used; if writeFiles throws,
    // dir is still destroyed.
    OwnedFiles() {
        directory = dir.path();
        large = dir.file("large.txt");
        picture = dir.file("picture.txt");
        writeFiles(*this);
    }

    test::TempDir dir;
};

} // namespace

const BigInputFiles& BigInput() {
    static const OwnedFiles files;
    return files;
}

} // namespace vellaro::bench
