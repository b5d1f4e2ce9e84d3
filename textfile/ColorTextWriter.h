#pragma once

#include <string>

#include "picture/Picture.h"

namespace vellaro {

// The colour text of the cells of picture inside rect: one CR LF line per row,
// IRC colour codes before the cells whose colours change. Rows and columns of
// rect outside the picture are skipped.
std::string EncodePictureText(const TCellPicture& picture, const TCellRect& rect);

// Writes the cells of Picture inside SelectionRect to FileName, replacing any
// existing file. Returns false, after showing "File creation recused by
// Operating System.", when the file cannot be created; raises IoError when a
// later write fails, leaving any previous file as it was.
bool WritePictureText(const std::string& FileName);

} // namespace vellaro
