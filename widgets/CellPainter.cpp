#include "widgets/CellPainter.h"

#include <cstdint>
#include <unordered_map>

#include <QPainter>

#include "picture/Palette.h"

namespace vellaro {

namespace {

QRgb paletteRgb(std::uint8_t index) {
    return 0xFF000000 | Palette[index & 0x0F];
}

// The painted area of a cell as an image: the background, and the glyph's
// pixels in the foreground colour as far as they lie in the area.
QImage drawCell(QSize area, const TCharCell& cell) {
    QImage image(area.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    DrawGlyph(GlyphOf(cell.Ch), paletteRgb(cell.Fore), paletteRgb(cell.Back),
              reinterpret_cast<QRgb*>(image.bits()), image.bytesPerLine() / int(sizeof(QRgb)),
              image.width(), image.height());
    return image;
}

// Cells drawn once and kept: making a cell's image costs several times as
// much as copying it, and a picture repeats few looks among its 4000 cells.
// Cleared when full, so that it stays within a few megabytes.
class CellImages {
public:
    const QImage& image(QSize area, const TCharCell& cell) {
        const std::uint64_t key = std::uint64_t(cell.Ch) | std::uint64_t(cell.Fore & 0x0F) << 8 |
                                  std::uint64_t(cell.Back & 0x0F) << 12 |
                                  std::uint64_t(area.width() & 0xFFFF) << 16 |
                                  std::uint64_t(area.height() & 0xFFFF) << 32;
        if (const auto found = images_.find(key); found != images_.end())
            return found->second;
        if (images_.size() >= MaxImages)
            images_.clear();
        return images_.emplace(key, drawCell(area, cell)).first->second;
    }

private:
    static constexpr std::size_t MaxImages = 4096;
    std::unordered_map<std::uint64_t, QImage> images_;
};

// Made on first use and never destroyed, so that no image outlives the
// application at exit. The program draws from one thread.
CellImages& cellImages() {
    static CellImages* const images = new CellImages;
    return *images;
}

} // namespace

void DrawPictureCell(QPainter& painter, const QRect& cellRect, const TCharCell& cell, bool grid) {
    const QSize area = grid ? cellRect.size() - QSize(1, 1) : cellRect.size();
    const QImage& image = cellImages().image(area, cell);
    // A painter that scales (a high-density screen) enlarges each pixel of the
    // glyph to a block, as a bitmap font is drawn there, never blurred.
    if (!painter.testRenderHint(QPainter::SmoothPixmapTransform)) {
        painter.drawImage(cellRect.topLeft(), image);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(cellRect.topLeft(), image);
    painter.restore();
}

int DrawBlankRun(QPainter& painter, const QRect& cellRect, const TCellPicture& picture, int col,
                 int row, int lastCol) {
    const auto blank = [&](int at) {
        return GlyphOf(picture[at][row].Ch) == CellGlyph{} &&
               (picture[at][row].Back & 0x0F) == (picture[col][row].Back & 0x0F);
    };
    if (!blank(col))
        return col - 1;
    int last = col;
    while (last < std::min(lastCol, PictureCols - 1) && blank(last + 1))
        ++last;
    painter.fillRect(
        QRect(cellRect.topLeft(), QSize((last - col + 1) * cellRect.width(), cellRect.height())),
        QColor::fromRgb(paletteRgb(picture[col][row].Back)));
    return last;
}

QImage RenderPictureImage(const TCellPicture& picture, const TCellRect& area) {
    const TCellRect cells = ClipToPicture(area);
    if (cells.Right < cells.Left || cells.Bottom < cells.Top)
        return {};

    QImage image((cells.Right - cells.Left + 1) * CellWidth,
                 (cells.Bottom - cells.Top + 1) * CellHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int col = cells.Left; col <= cells.Right; ++col)
        for (int row = cells.Top; row <= cells.Bottom; ++row)
            DrawPictureCell(painter,
                            QRect((col - cells.Left) * CellWidth, (row - cells.Top) * CellHeight,
                                  CellWidth, CellHeight),
                            picture[col][row], false);
    return image;
}

} // namespace vellaro
