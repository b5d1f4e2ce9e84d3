/*
 * Finds where the picture's content lies. FindContentBounds moves in from each edge, asking
 * IsBlankArea about one whole row or column at a time, and leaves its answer in the global
 * SelectionRect. RowIndent looks at characters alone, so a space with a differing background is
 * indent there but content in the bounds.
 */
#include "picture/Bounds.h"

#include "picture/Picture.h"

namespace vellaro {

bool IsBlankArea(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) {
    // When the corner cell itself holds something other than a space, the last row and column are
    // never blank.
    const std::uint8_t reference = Picture[PictureCols - 1][PictureRows - 1].Back;
    const TCellRect area = ClipToPicture(TCellRect{Left, Top, Right, Bottom});
    for (std::int32_t col = area.Left; col <= area.Right; ++col)
        for (std::int32_t row = area.Top; row <= area.Bottom; ++row) {
            const TCharCell& cell = Picture[col][row];
            if (cell.Ch != 32 || cell.Back != reference)
                return false;
        }
    return true;
}

void FindContentBounds() {
    const int lastCol = PictureCols - 1;
    const int lastRow = PictureRows - 1;
    int top = 0;
    // The four scans don't depend on each other: a lone mark at column 3, row 7 yields {3, 7, 3,
    // 7}.
    while (top < PictureRows && IsBlankArea(0, top, lastCol, top))
        ++top;
    int left = 0;
    while (left < PictureCols && IsBlankArea(left, 0, left, lastRow))
        ++left;
    int bottom = lastRow;
    while (bottom >= 0 && IsBlankArea(0, bottom, lastCol, bottom))
        --bottom;
    int right = lastCol;
    while (right >= 0 && IsBlankArea(right, 0, right, lastRow))
        --right;
    SelectionRect = TCellRect{left, top, right, bottom};
}

std::uint8_t RowIndent(std::uint8_t Row) {
    if (Row >= PictureRows)
        return 0;
    for (int col = 0; col < PictureCols; ++col)
        if (Picture[col][Row].Ch != 32)
            return static_cast<std::uint8_t>(col);
    return 0;
}

} // namespace vellaro
