/*
 * Keeps a fixed window of a picture of open size, while measuring the whole and counting what was
 * approximated. An importer gets a cell from cellFor and hands it to place; both write into the
 * same result.
 */
#include "import/ImportCanvas.h"

#include <algorithm>

namespace vellaro {

ImportCanvas::ImportCanvas(std::int64_t offsetCol, std::int64_t offsetRow, TCharCell blank) {
    result_.offsetCol = offsetCol;
    result_.offsetRow = offsetRow;
    for (auto& column : result_.cells)
        column.fill(blank);
}

void ImportCanvas::place(std::int64_t col, std::int64_t row, TCharCell cell) {
    if (col < 0 || row < 0)
        return;
    // The size grows before the window test, so dropped cells count too: one at column 119 makes
    // the width 120.
    result_.width = std::max(result_.width, col + 1);
    result_.height = std::max(result_.height, row + 1);
    // Compared unsigned, so that a position left of or above the window
    // fails the same test as one beyond it.
    const auto windowCol = static_cast<std::uint64_t>(col - result_.offsetCol);
    const auto windowRow = static_cast<std::uint64_t>(row - result_.offsetRow);
    if (windowCol < PictureCols && windowRow < PictureRows)
        result_.cells[windowCol][windowRow] = cell;
}

TCharCell ImportCanvas::cellFor(const CellCharacter& shown, std::uint8_t fore, std::uint8_t back) {
    // Each call counts, so ask once for a character, even one two cells wide.
    if (shown.kind == CellCharacter::Kind::Block) {
        ++result_.blocks;
        if (shown.foreground)
            back = fore;
    } else if (shown.kind == CellCharacter::Kind::StandIn) {
        ++result_.standIns;
    }
    return TCharCell{fore, back, shown.ch};
}

} // namespace vellaro
