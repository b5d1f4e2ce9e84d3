// The ANSI and IRC imports on arbitrary bytes. The first byte picks the kind,
// the next two an offset. Checks that every cell of the window is printable
// and in palette range, that a window at an offset shows exactly the cells
// that the window at (0, 0) shows there (so nothing lands outside its place),
// that the source picture's size holds every cell placed, and that the
// summary is empty exactly when nothing was approximated or cut.

#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "import/AnsiImport.h"
#include "import/ImportSummary.h"
#include "import/IrcImport.h"

using namespace vellaro;

namespace {

bool validCells(const TCellPicture& cells) {
    for (const auto& column : cells)
        for (const TCharCell& cell : column)
            if (cell.Fore > 15 || cell.Back > 15 || cell.Ch < 32)
                return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const bool ansi = data[0] & 1;
    const ImportOffset offset{data[1] % 100, data[2] % 60};
    const std::span<const std::uint8_t> art(data + 3, size - 3);
    const auto import = [&](ImportOffset at) {
        return ansi ? ImportAnsi(art, at) : ImportIrc(art, at);
    };

    const ImportResult base = import({});
    const ImportResult moved = import(offset);
    FUZZ_CHECK(validCells(base.cells) && validCells(moved.cells));
    for (int row = 0; row + offset.row < PictureRows; ++row)
        for (int col = 0; col + offset.col < PictureCols; ++col)
            FUZZ_CHECK(moved.cells[col][row] == base.cells[col + offset.col][row + offset.row]);

    // Every cell outside the source picture is still blank.
    const TCharCell blank = ansi ? TCharCell{7, 0, ' '} : TCharCell{0, 15, ' '};
    for (int col = 0; col < PictureCols; ++col)
        for (int row = 0; row < PictureRows; ++row)
            if (col >= base.width || row >= base.height)
                FUZZ_CHECK(base.cells[col][row] == blank);

    FUZZ_CHECK(base.standIns >= 0 && base.blocks >= 0 && base.nearestColors >= 0);
    FUZZ_CHECK(base.standIns + base.blocks <= std::int64_t(art.size()));
    FUZZ_CHECK(moved.width == base.width && moved.height == base.height);
    const bool exact = base.standIns == 0 && base.blocks == 0 && base.nearestColors == 0;
    const bool whole = base.width <= PictureCols && base.height <= PictureRows;
    FUZZ_CHECK(ImportSummary(base).empty() == (exact && whole));
    return 0;
}
