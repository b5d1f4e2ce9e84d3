#pragma once

#include <QPixmap>

namespace vellaro {

// The program's icon, 32 x 32: the sixteen palette colours in a 4 x 4
// square, as the installed icon draws them. Drawn in code, as Qt may lack
// the means to read the SVG.
QPixmap PaletteIcon();

// A second 32 x 32 picture for the about box: four coloured letters on two
// rows of picture cells, drawn as the grid draws them.
QPixmap LettersIcon();

} // namespace vellaro
