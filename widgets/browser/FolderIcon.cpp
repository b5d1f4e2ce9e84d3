#include "widgets/browser/FolderIcon.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace vellaro {

namespace {

constexpr int Size = 16;

// A folder's blue, lighter towards its foot, within an outline a shade
// darker, between rows top and bottom.
void drawPart(QPainter& painter, const QRect& part) {
    QLinearGradient blue(0, part.top(), 0, part.bottom());
    blue.setColorAt(0, QColor(0x3A, 0x80, 0xD4));
    blue.setColorAt(1, QColor(0xB8, 0xD4, 0xF2));
    painter.setPen(QColor(0x10, 0x5C, 0xB8));
    painter.setBrush(blue);
    // A pen of width 0 draws the outline on the rectangle's last row and
    // column too, so the part covers exactly the pixels of part.
    painter.drawRect(part.adjusted(0, 0, -1, -1));
}

} // namespace

QIcon FolderIcon(bool open) {
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The tab at the back, then the body.
    drawPart(painter, QRect(1, 1, 7, 3));
    drawPart(painter, QRect(0, 3, 16, 12));
    if (open) {
        // A sheet standing out of the folder, and the front flap over it.
        painter.setPen(QColor(0xB4, 0xBC, 0xC6));
        painter.setBrush(Qt::white);
        painter.drawRect(2, 5, 11, 5);
        drawPart(painter, QRect(0, 8, 16, 7));
    }
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace vellaro
