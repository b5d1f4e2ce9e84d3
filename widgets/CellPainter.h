#pragma once

#include "picture/Picture.h"

#include <QFont>
#include <QImage>
#include <QRect>

class QPainter;

namespace vellaro {

inline constexpr int CellWidth = 8;
inline constexpr int CellHeight = 16;

// The monospace font whose glyphs fit a CellWidth x CellHeight cell.
QFont CellFont();

// Paints one picture cell into cellRect: its background in Palette[Back] and
// its character, a Windows-1252 byte, in Palette[Fore] from the top-left
// corner. With grid on, the rightmost pixel column and the bottom pixel row
// are left as they were, which draws a lattice between cells. The painter's
// font is used as it is. Keeps the cells it drew for reuse, so call it from
// the GUI thread only.
void DrawPictureCell(QPainter& painter, const QRect& cellRect, const TCharCell& cell, bool grid);

// The cells of picture inside area (clipped to the picture) drawn without the
// lattice, CellWidth x CellHeight pixels a cell, in CellFont(). A null image
// when nothing of area lies in the picture. Needs a QGuiApplication for fonts.
QImage RenderPictureImage(const TCellPicture& picture, const TCellRect& area);

} // namespace vellaro
