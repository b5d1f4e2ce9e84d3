#pragma once

#include <cstdint>

namespace vellaro {

// True when every cell of the inclusive rectangle is a space whose background
// equals that of the bottom-right cell (79, 49) at the moment of the call.
// An empty rectangle is blank. Cells outside the picture are not tested.
bool IsBlankArea(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom);

// Stores the bounds of the non-blank cells in SelectionRect; an all-blank
// picture gives the empty rectangle (80, 50, -1, -1).
void FindContentBounds();

// The column of the first non-space of Row, 0 when the row holds only spaces
// or lies below the picture. Always a column of the picture.
std::uint8_t RowIndent(std::uint8_t Row);

} // namespace vellaro
