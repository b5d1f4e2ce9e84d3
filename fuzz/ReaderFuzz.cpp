// The colour text reader on arbitrary bytes. The first byte picks the mode.
// Checks that positions only ever move forward (never wrap), that every cell
// placed is printable and in palette range, that the reader's fast paths give
// the cells of its rules written out plainly and stop reading where they stop
// after the last row, and that the picture read, written whole and read back,
// gives the same cells.

#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "oracle/CountingSource.h"
#include "oracle/ReferenceReader.h"
#include "picture/Picture.h"
#include "textfile/ColorTextDecoder.h"
#include "textfile/ColorTextReader.h"
#include "textfile/ColorTextWriter.h"

using namespace vellaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool ansi = data[0] & 1;
    const std::span<const std::uint8_t> text(data + 1, size - 1);

    ClearPicture();
    std::int64_t prevCol = -1;
    std::int64_t prevRow = 0;
    ByteSpanSource in(text);
    DecodeColorText(
        in, ansi, [&](std::int64_t col, std::int64_t row, TextColors colors, std::uint8_t ch) {
            FUZZ_CHECK(row >= prevRow);
            FUZZ_CHECK(row == prevRow ? col == prevCol + 1 : col == 0);
            FUZZ_CHECK(col < std::int64_t(text.size()) && row <= std::int64_t(text.size()));
            FUZZ_CHECK(ch >= 32);
            FUZZ_CHECK(colors.Fore < 16 && colors.Back < 16);
            prevCol = col;
            prevRow = row;
            PlaceInPicture(col, row, colors, ch);
        });

    const TCellPicture read = Picture;
    const std::string bytes(text.begin(), text.end());
    std::size_t taken = 0;
    FUZZ_CHECK(read == test::ReferenceRead(bytes, ansi, &taken));
    ReadPictureBytes(text, ansi);
    FUZZ_CHECK(Picture == read);

    // Stopping after the last row gives the same picture and reads no
    // further than the plain rules do.
    ClearPicture();
    test::CountingSource counted(bytes);
    DecodeColorText(counted, ansi, PictureCellPlacer{}, PictureRows);
    FUZZ_CHECK(Picture == read);
    FUZZ_CHECK(counted.handed() == taken);

    const std::string written = EncodePictureText(read, {0, 0, PictureCols - 1, PictureRows - 1});
    ReadPictureBytes({reinterpret_cast<const std::uint8_t*>(written.data()), written.size()},
                     false);
    FUZZ_CHECK(Picture == read);
    return 0;
}
