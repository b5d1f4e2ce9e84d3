#pragma once

#include <cstdint>

#include "import/CellCharacter.h"
#include "picture/Picture.h"

namespace vellaro {

// What an import made of its input: the 80 x 50 window of the source picture
// chosen by the offset, how large the source picture was, and how much of it
// could only be approximated.
struct ImportResult {
    TCellPicture cells;
    // The source picture's size: one past the furthest column and row that
    // received a cell.
    std::int64_t width = 0;
    std::int64_t height = 0;
    // Where the window starts in the source picture.
    std::int64_t offsetCol = 0;
    std::int64_t offsetRow = 0;
    // Characters the code page lacks, shown by a stand-in character.
    std::int64_t standIns = 0;
    // Block and shade characters, shown as a space in one of their colours.
    std::int64_t blocks = 0;
    // Colours beyond the sixteen (256-colour, RGB, IRC 16-98, hex), replaced
    // by the nearest of the sixteen: one for each code that chose one.
    std::int64_t nearestColors = 0;
};

// The cells an import places, at positions of the source picture that count
// up without limit; only those inside the window are kept, so that memory
// does not grow with the input.
class ImportCanvas {
public:
    // A canvas whose window starts at (offsetCol, offsetRow), every cell of it
    // blank until placed.
    ImportCanvas(std::int64_t offsetCol, std::int64_t offsetRow, TCharCell blank);

    // Stores cell at (col, row) of the source picture; negative positions
    // are ignored.
    void place(std::int64_t col, std::int64_t row, TCharCell cell);

    // The cell that shows shown (not None) in fore on back: a block as a
    // space of the colour covering half the cell or more; counted among the
    // stand-ins or blocks of the result.
    TCharCell cellFor(const CellCharacter& shown, std::uint8_t fore, std::uint8_t back);

    ImportResult& result() { return result_; }

private:
    ImportResult result_;
};

} // namespace vellaro
