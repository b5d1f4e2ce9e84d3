/*
 * Draws the palette swatches and turns mouse input into a foreground and a background index. A
 * press stores its button in held_, which decides which index choose() sets for that press and the
 * moves after it, until the same button is released. Both indices change only through setIndex(),
 * so calls from code and the mouse take the same path to the repaint and to changed().
 */
#include "widgets/ColorChooser.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "picture/Palette.h"

namespace vellaro {

ColorChooser::ColorChooser(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void ColorChooser::setForegroundIndex(int index) {
    setIndex(foreground_, index);
}

void ColorChooser::setBackgroundIndex(int index) {
    setIndex(background_, index);
}

// Out-of-range values are clamped, so 20 becomes 15. An unchanged index returns early, so dragging
// within one swatch emits nothing. The new value is stored before changed(), so slots read it.
void ColorChooser::setIndex(int& chosen, int index) {
    index = std::clamp(index, 0, 15);
    if (index == chosen)
        return;
    chosen = index;
    update();
    emit changed();
}

QString ColorChooser::markOf(int index) const {
    if (index == foreground_ && index == background_)
        return QStringLiteral("FB");
    if (index == foreground_)
        return QStringLiteral("FG");
    if (index == background_)
        return QStringLiteral("BG");
    return {};
}

QRect ColorChooser::swatchRect(int index) const {
    const int col = index % Columns;
    const int row = index / Columns;
    // Both edges come from the same formula, so neighbours meet without gaps when the size does
    // not divide evenly: a width of 101 gives columns of 50 and 51 pixels.
    const int left = col * width() / Columns;
    const int top = row * height() / Rows;
    return QRect(left, top, (col + 1) * width() / Columns - left,
                 (row + 1) * height() / Rows - top);
}

int ColorChooser::indexAt(QPoint pos) const {
    // The divisor is at least 1, so an empty widget causes no division by zero.
    const int col = std::clamp(pos.x() * Columns / std::max(width(), 1), 0, Columns - 1);
    const int row = std::clamp(pos.y() * Rows / std::max(height(), 1), 0, Rows - 1);
    return row * Columns + col;
}

void ColorChooser::choose(QPoint pos) {
    if (held_ == Qt::LeftButton)
        setForegroundIndex(indexAt(pos));
    else
        setBackgroundIndex(indexAt(pos));
}

void ColorChooser::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int index = 0; index < Columns * Rows; ++index) {
        const QRect rect = swatchRect(index);
        const QColor color = QColor::fromRgb(QRgb(Palette[index]));
        // The one-pixel frame as a fill under the swatch: stroking an
        // outline costs ten times as much.
        painter.fillRect(rect, palette().color(QPalette::Dark));
        painter.fillRect(rect.adjusted(1, 1, -1, -1), color);
        const QString mark = markOf(index);
        if (mark.isEmpty())
            continue;
        // Light marks on dark swatches, dark ones on light swatches.
        painter.setPen(qGray(color.rgb()) < 128 ? Qt::white : Qt::black);
        painter.drawText(rect, Qt::AlignCenter, mark);
    }
}

void ColorChooser::mousePressEvent(QMouseEvent* event) {
    // A second button pressed during a drag is ignored.
    if (held_ != Qt::NoButton)
        return;
    held_ = event->button();
    choose(event->position().toPoint());
}

void ColorChooser::mouseMoveEvent(QMouseEvent* event) {
    if (held_ != Qt::NoButton)
        choose(event->position().toPoint());
}

void ColorChooser::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == held_)
        held_ = Qt::NoButton;
}

} // namespace vellaro
