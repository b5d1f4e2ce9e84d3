#include "widgets/browser/BrowserItemDelegate.h"

#include <QListWidget>

namespace vellaro {

namespace {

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
    QStyleOptionViewItem shifted(option);
    shifted.rect.setLeft(shifted.rect.left() + indentOf(index));
    QStyledItemDelegate::paint(painter, shifted, index);
}

void SetUpBrowserList(QListWidget& list, int rowHeight) {
    list.setItemDelegate(new BrowserItemDelegate(rowHeight, &list));
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setUniformItemSizes(true);
}

} // namespace vellaro
