#pragma once

#include <QImage>
#include <QRect>

#include "cellfont/CellFont.h"
#include "picture/Picture.h"

class QPainter;

namespace vellaro {

// Paints one picture cell into cellRect: its background in Palette[Back] and
// the glyph of its character (GlyphOf) in Palette[Fore] from the top-left
// corner, pixel for pixel, one colour, no smoothing. With grid on, the
// rightmost pixel column and the bottom pixel row are left as they were,
// which draws a lattice between cells; no glyph reaches into them, so a
// character looks the same either way. Keeps the cells it drew for reuse, so
// call it from the GUI thread only.
void DrawPictureCell(QPainter& painter, const QRect& cellRect, const TCharCell& cell, bool grid);

// Draws, as DrawPictureCell does without the lattice, the cells of row from
// col to at most lastCol that show no character and have the background of
// the cell at col, as one fill; cellRect is the first cell's. Returns the
// last column drawn, or col - 1 (nothing drawn) when the cell at col shows a
// character. Cells side by side cost little more than one.
int DrawBlankRun(QPainter& painter, const QRect& cellRect, const TCellPicture& picture, int col,
                 int row, int lastCol);

// The cells of picture inside area (clipped to the picture) drawn without the
// lattice, CellWidth x CellHeight pixels a cell. A null image when nothing of
// area lies in the picture.
QImage RenderPictureImage(const TCellPicture& picture, const TCellRect& area);

} // namespace vellaro
