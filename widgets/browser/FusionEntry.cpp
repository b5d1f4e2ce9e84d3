#include "widgets/browser/FusionEntry.h"

#include <cstring>

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>

namespace vellaro {

namespace {

bool isPlain(const QStyleOptionViewItem& entry, const QStyle& style, const QWidget* widget) {
    // The style's class itself: a subclass or a proxy may draw otherwise.
    if (std::strcmp(style.metaObject()->className(), "QFusionStyle") != 0)
        return false;
    // Options the view or the model may set that the style draws more for.
    const bool otherState = entry.state & (QStyle::State_HasFocus | QStyle::State_Editing);
    const bool otherFeature =
        entry.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::WrapText);
    // A text of several lines (or of several variants) is elided line by line.
    const bool lines =
        entry.text.contains(QChar::LineSeparator) || entry.text.contains(QChar(0x9C));
    return !otherState && !otherFeature && !lines && entry.direction == Qt::LeftToRight &&
           entry.decorationPosition == QStyleOptionViewItem::Left &&
           entry.backgroundBrush.style() == Qt::NoBrush &&
           style.styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &entry, widget);
}

QPalette::ColorGroup colorGroup(bool enabled, const QStyleOptionViewItem& entry) {
    if (!enabled)
        return QPalette::Disabled;
    return entry.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}

// One line laid out at width, as the style lays out an entry's text.
void layOutLine(QTextLayout& layout, int width) {
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

// The text in rect less the margins, centred as the entry aligns it and cut
// with an ellipsis where it is too wide, in the painter's pen.
void drawText(QPainter& painter, const QStyleOptionViewItem& entry, const QRect& rect,
              const QStyle& style, const QWidget* widget) {
    const int margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = rect.adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(entry.direction);
    textOption.setAlignment(QStyle::visualAlignment(entry.direction, entry.displayAlignment));

    QTextLayout layout(entry.text, entry.font);
    layout.setTextOption(textOption);
    layOutLine(layout, textRect.width());
    const QRect layoutRect = QStyle::alignedRect(Qt::LayoutDirectionAuto, entry.displayAlignment,
                                                 layout.boundingRect().size().toSize(), textRect);
    const QPointF position(textRect.x(), layoutRect.top());
    if (layout.lineCount() == 0 || layout.lineAt(0).naturalTextWidth() <= textRect.width()) {
        layout.draw(&painter, position);
        return;
    }
    QTextLayout elided(
        QFontMetrics(entry.font).elidedText(entry.text, entry.textElideMode, textRect.width()),
        entry.font);
    elided.setTextOption(textOption);
    layOutLine(elided, textRect.width());
    elided.draw(&painter, position);
}

} // namespace

bool DrawFusionEntry(QPainter& painter, const QStyleOptionViewItem& entry, const QWidget* widget) {
    const QStyle& style = widget ? *widget->style() : *QApplication::style();
    if (!isPlain(entry, style, widget))
        return false;

    // The icon's column (its size and a margin either side), then the text.
    const bool hasText = entry.features & QStyleOptionViewItem::HasDisplay;
    const bool hasIcon =
        (entry.features & QStyleOptionViewItem::HasDecoration) && !entry.decorationSize.isEmpty();
    const int margin = hasText || hasIcon
                           ? style.pixelMetric(QStyle::PM_FocusFrameHMargin, &entry, widget) + 1
                           : 0;
    const QRect& rect = entry.rect;
    const int iconColumn = hasIcon ? entry.decorationSize.width() + 2 * margin : 0;
    const QRect decoration(rect.x(), rect.y(), iconColumn, rect.height());
    const QRect textRect(decoration.right() + 1, rect.y(), rect.width() - iconColumn,
                         rect.height());

    painter.save();
    painter.setClipRegion(painter.hasClipping() ? painter.clipRegion() & rect : QRegion(rect));

    const bool selected = entry.state & QStyle::State_Selected;
    const bool enabled = entry.state & QStyle::State_Enabled;
    if (selected) {
        // The whole entry, once, as the style fills it when the selection
        // takes in the icon (a translucent highlight shows a second fill).
        const QBrush highlight = entry.palette.brush(
            colorGroup(widget ? widget->isEnabled() : enabled, entry), QPalette::Highlight);
        painter.fillRect(rect, highlight);
    }
    if (hasIcon) {
        const QIcon::Mode mode = !enabled   ? QIcon::Disabled
                                 : selected ? QIcon::Selected
                                            : QIcon::Normal;
        const QIcon::State state = entry.state & QStyle::State_Open ? QIcon::On : QIcon::Off;
        entry.icon.paint(&painter,
                         QStyle::alignedRect(Qt::LeftToRight, entry.decorationAlignment,
                                             entry.decorationSize, decoration),
                         entry.decorationAlignment, mode, state);
    }
    if (!entry.text.isEmpty()) {
        painter.setPen(entry.palette.color(colorGroup(enabled, entry),
                                           selected ? QPalette::HighlightedText : QPalette::Text));
        drawText(painter, entry, textRect, style, widget);
    }
    painter.restore();
    return true;
}

} // namespace vellaro
