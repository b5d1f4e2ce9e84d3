#pragma once

#include <QIcon>

namespace vellaro {

// The directory list's folder, 16 x 16 pixels: open (a sheet showing over
// its front) for the path's levels, closed for the subdirectories. Drawn
// here instead of taken from the style, whose folders come from the icon
// theme and image files: their search and the image plugins it loads were
// the largest cost the browser added to the editor's start.
QIcon FolderIcon(bool open);

} // namespace vellaro
