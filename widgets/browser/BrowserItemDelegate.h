#pragma once

#include <QStyledItemDelegate>

class QListWidget;

namespace vellaro {

// Draws the browser lists' entries at a fixed row height, each shifted right
// by its level (IndentRole, in steps of IndentStep pixels) so that a flat list
// can show a path as a tree.
class BrowserItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int IndentRole = Qt::UserRole + 1;
    static constexpr int IndentStep = 8;

    BrowserItemDelegate(int rowHeight, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int rowHeight_;
};

// Sets a browser list up the way all of them behave: one entry selected at a
// time, rows of rowHeight pixels drawn by a BrowserItemDelegate, no editing.
void SetUpBrowserList(QListWidget& list, int rowHeight);

} // namespace vellaro
