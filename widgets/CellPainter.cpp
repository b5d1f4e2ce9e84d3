#include "widgets/CellPainter.h"

#include "picture/Palette.h"
#include "platform/Cp1252.h"

#include <QPainter>
#include <cstdint>
#include <unordered_map>

namespace vellaro {

namespace {

QColor paletteColor(std::uint8_t index) {
    return QColor::fromRgb(QRgb(Palette[index & 0x0F]));
}

// Draws the cell with the painter's own operations: the background filled,
// then the character on it, clipped to the painted area.
void drawCell(QPainter& painter, const QRect& cellRect, const TCharCell& cell, bool grid) {
    const QRect area = grid ? cellRect.adjusted(0, 0, -1, -1) : cellRect;
    const QColor back = paletteColor(cell.Back);
    painter.fillRect(area, back);

    const char32_t ch = Cp1252ToUnicode(cell.Ch);
    if (ch == U' ')
        return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setPen(paletteColor(cell.Fore));
    painter.setBackground(back);
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QFontMetrics metrics(painter.font());
    painter.drawText(QPoint(cellRect.left(), cellRect.top() + metrics.ascent()),
                     QString::fromUcs4(&ch, 1));
    painter.restore();
}

// Cells drawn once and kept as images of their painted area: laying out and
// drawing a character costs some ten times as much as copying its pixels, and
// a picture repeats few looks among its 4000 cells. Cleared when the font
// changes, and when full, so that it stays within a few megabytes.
class CellImages {
public:
    const QImage& image(const QFont& font, QSize cellSize, const TCharCell& cell, bool grid) {
        if (!(font == font_)) {
            images_.clear();
            font_ = font;
        }
        const std::uint64_t key = std::uint64_t(cell.Ch) | std::uint64_t(cell.Fore & 0x0F) << 8 |
                                  std::uint64_t(cell.Back & 0x0F) << 12 |
                                  std::uint64_t(grid) << 16 |
                                  std::uint64_t(cellSize.width() & 0xFFFF) << 24 |
                                  std::uint64_t(cellSize.height() & 0xFFFF) << 40;
        if (const auto found = images_.find(key); found != images_.end())
            return found->second;
        if (images_.size() >= MaxImages)
            images_.clear();
        const QSize area = grid ? cellSize - QSize(1, 1) : cellSize;
        QImage image(area.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
        if (!image.isNull()) {
            QPainter painter(&image);
            painter.setFont(font);
            drawCell(painter, QRect(QPoint(0, 0), cellSize), cell, grid);
        }
        return images_.emplace(key, std::move(image)).first->second;
    }

private:
    static constexpr std::size_t MaxImages = 4096;
    QFont font_;
    std::unordered_map<std::uint64_t, QImage> images_;
};

// Made on first use and never destroyed: its fonts must not outlive the
// application's font database at exit. The program draws from one thread.
CellImages& cellImages() {
    static CellImages* const images = new CellImages;
    return *images;
}

} // namespace

QFont CellFont() {
    // 13 pixels is the largest size whose advance and line height stay
    // within 8 x 16.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    // Set, not left to inherit: the window's own font is bold.
    font.setBold(false);
    // Crisp, one-colour glyphs, as a bitmap font draws them: a cell's
    // character is in its foreground colour only, never blended.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void DrawPictureCell(QPainter& painter, const QRect& cellRect, const TCharCell& cell, bool grid) {
    // A painter that maps pixels one to one can take a cell drawn before;
    // any other (a scaled screen, say) gets the cell drawn afresh.
    if (painter.deviceTransform().type() <= QTransform::TxTranslate && painter.opacity() == 1.0 &&
        painter.compositionMode() == QPainter::CompositionMode_SourceOver)
        painter.drawImage(cellRect.topLeft(),
                          cellImages().image(painter.font(), cellRect.size(), cell, grid));
    else
        drawCell(painter, cellRect, cell, grid);
}

QImage RenderPictureImage(const TCellPicture& picture, const TCellRect& area) {
    const TCellRect cells = ClipToPicture(area);
    if (cells.Right < cells.Left || cells.Bottom < cells.Top)
        return {};

    QImage image((cells.Right - cells.Left + 1) * CellWidth,
                 (cells.Bottom - cells.Top + 1) * CellHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(CellFont());
    for (int col = cells.Left; col <= cells.Right; ++col)
        for (int row = cells.Top; row <= cells.Bottom; ++row)
            DrawPictureCell(painter,
                            QRect((col - cells.Left) * CellWidth, (row - cells.Top) * CellHeight,
                                  CellWidth, CellHeight),
                            picture[col][row], false);
    return image;
}

} // namespace vellaro
