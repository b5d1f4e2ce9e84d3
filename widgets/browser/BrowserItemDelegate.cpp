/*
 * Sizes and paints list entries, shifting each right by the level its model data holds. Painting
 * tries the direct drawing first and falls back to the style when that declines the entry.
 */
#include "widgets/browser/BrowserItemDelegate.h"

#include <QApplication>
#include <QListWidget>

#include "widgets/browser/FusionEntry.h"

namespace vellaro {

namespace {

// Level 3 gives 3 * 8 = 24 pixels; an entry without the role reads as 0 and is not shifted.
int indentOf(const QModelIndex& index) {
    return index.data(BrowserItemDelegate::IndentRole).toInt() * BrowserItemDelegate::IndentStep;
}

} // namespace

BrowserItemDelegate::BrowserItemDelegate(int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}

QSize BrowserItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    return {size.width() + indentOf(index), rowHeight_};
}

void BrowserItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // What QStyledItemDelegate::paint does, but drawn directly where that
    // gives the style's very pixels: the style lays each entry's text out
    // three times to draw it once.
    QStyleOptionViewItem entry(option);
    // Moved before either way of drawing, so both start at the indent and the row's right edge
    // stays put.
    entry.rect.setLeft(entry.rect.left() + indentOf(index));
    initStyleOption(&entry, index);
    if (DrawFusionEntry(*painter, entry, option.widget))
        return;
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &entry, painter, option.widget);
}

void SetUpBrowserList(QListWidget& list, int rowHeight) {
    // A view does not own its delegate; the list as parent deletes it.
    list.setItemDelegate(new BrowserItemDelegate(rowHeight, &list));
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setUniformItemSizes(true);
}

} // namespace vellaro
