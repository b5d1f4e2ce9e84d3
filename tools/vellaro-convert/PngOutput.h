#pragma once

#include <string>

namespace vellaro {

// True when the output should be a PNG image: its name ends in ".png".
bool IsPngFileName(const std::string& FileName);

// Writes the cells of Picture inside SelectionRect as a PNG image to FileName,
// 8 x 16 pixels a cell, drawn as the editor's grid draws them without the
// lattice, replacing any existing file only once the image is complete.
// Returns false after showing the reason through the message handler (the
// area holds no cell of the picture, or the file cannot be created); raises
// IoError when a later write fails.
bool WritePicturePng(const std::string& FileName);

} // namespace vellaro
