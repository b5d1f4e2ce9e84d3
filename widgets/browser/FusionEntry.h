#pragma once

class QPainter;
class QStyleOptionViewItem;
class QWidget;

namespace vellaro {

// Draws a list entry whose option a delegate has filled (initStyleOption)
// with the very pixels of the Fusion style's item path, which lays the
// entry's text out three times to draw it once. Only a plain entry of a list
// drawn in the Fusion style itself: one line of text, left to right, its
// icon on the left, no check box, no background of its own, not being
// edited and without the focus frame. For anything else it draws nothing and
// returns false, and the style must draw the entry.
bool DrawFusionEntry(QPainter& painter, const QStyleOptionViewItem& entry, const QWidget* widget);

} // namespace vellaro
