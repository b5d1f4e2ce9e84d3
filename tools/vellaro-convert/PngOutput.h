#pragma once

#include <string>

#include "picture/Picture.h"

namespace vellaro {

// True when the output should be a PNG image: its name ends in ".png", in
// any case.
bool IsPngFileName(const std::string& FileName);

// The cells of picture inside area, which holds at least one cell of the
// picture, as a PNG image: 8 x 16 pixels a cell, drawn as the editor's grid
// draws them without the lattice. Raises std::runtime_error with libpng's
// reason when the image cannot be encoded.
std::string EncodePicturePng(const TCellPicture& picture, const TCellRect& area);

} // namespace vellaro
