#pragma once

#include "picture/Picture.h"

namespace vellaro::bench {

// Fills picture with a character in every cell and both colours changing
// from every cell to the next: the most a writer or a painter can meet.
void FillDenseColours(TCellPicture& picture);

// Fills picture as a drawing has it: runs of eight cells in colours of their
// own, changing from row to row, with a space in every third cell.
void FillColourRuns(TCellPicture& picture);

inline constexpr TCellRect WholePicture{0, 0, PictureCols - 1, PictureRows - 1};

} // namespace vellaro::bench
