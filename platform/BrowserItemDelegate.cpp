/*
 * Indents list items by a level the model supplies under IndentRole and gives every row one
 * height. sizeHint and paint add the same indent, so the width asked for covers the shift.
 */
#include "platform/BrowserItemDelegate.h"

namespace vellaro {

namespace {

int indentOf(const QModelIndex& index) {
    // An item without this role's data yields 0 and isn't indented.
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
    // Only the copy's left edge moves, so the item narrows and its right edge stays.
    QStyleOptionViewItem shifted(option);
    shifted.rect.setLeft(shifted.rect.left() + indentOf(index));
    QStyledItemDelegate::paint(painter, shifted, index);
}

} // namespace vellaro
