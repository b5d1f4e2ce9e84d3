/*
 * Paints cells with Qt: the background first, then the character on top. RenderPictureImage clips
 * the area, sets CellFont once and calls DrawPictureCell for each cell. DrawPictureCell draws in
 * whatever font its painter carries, so the caller sets that beforehand.
 */
#include "platform/CellPainter.h"

#include "picture/Palette.h"
#include "platform/Cp1252.h"

#include <QPainter>
#include <algorithm>

namespace vellaro {

namespace {

QColor paletteColor(std::uint8_t index) {
    return QColor::fromRgb(QRgb(Palette[index & 0x0F]));
}

} // namespace

QFont CellFont() {
    // 13 pixels is the largest size whose advance and line height stay
    // within 8 x 16.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    return font;
}

void DrawPictureCell(QPainter& painter, const QRect& cellRect, const TCharCell& cell, bool grid) {
    // With the grid on, the last pixel column and row are left as they were, so an 8 x 16 cell
    // fills 7 x 15.
    const QRect area = grid ? cellRect.adjusted(0, 0, -1, -1) : cellRect;
    const QColor back = paletteColor(cell.Back);
    painter.fillRect(area, back);

    const char32_t ch = Cp1252ToUnicode(cell.Ch);
    if (ch == U' ')
        return;
    painter.save();
    // Keeps a glyph from spilling into neighbouring cells while still respecting a clip the caller
    // has set.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setPen(paletteColor(cell.Fore));
    painter.setBackground(back);
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QFontMetrics metrics(painter.font());
    // drawText takes the baseline, hence the ascent added to the top.
    painter.drawText(QPoint(cellRect.left(), cellRect.top() + metrics.ascent()),
                     QString::fromUcs4(&ch, 1));
    painter.restore();
}

QImage RenderPictureImage(const TCellPicture& picture, const TCellRect& area) {
    const int left = std::max(area.Left, 0);
    const int top = std::max(area.Top, 0);
    const int right = std::min(area.Right, PictureCols - 1);
    const int bottom = std::min(area.Bottom, PictureRows - 1);
    if (right < left || bottom < top)
        return {};

    // A new QImage has undefined pixels; drawing without the grid makes the cells cover all of
    // them.
    QImage image((right - left + 1) * CellWidth, (bottom - top + 1) * CellHeight,
                 QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(CellFont());
    for (int col = left; col <= right; ++col)
        for (int row = top; row <= bottom; ++row)
            DrawPictureCell(
                painter,
                QRect((col - left) * CellWidth, (row - top) * CellHeight, CellWidth, CellHeight),
                picture[col][row], false);
    return image;
}

} // namespace vellaro
