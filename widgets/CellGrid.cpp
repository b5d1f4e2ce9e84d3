/*
 * Shows a scrollable grid of equal cells and turns keys and mouse events into a selection and
 * signals, while callbacks draw the contents. The selection is the rectangle between anchor_ and
 * current_, and changes to it go through setSelection, which repaints the old and the new area.
 * Scroll bars count whole cells, so their values are the first visible column and row. The grid
 * holds no cell data: its owner must call invalidateCell or invalidateGrid after changing what the
 * callbacks draw.
 */
#include "widgets/CellGrid.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "widgets/Cp1252Text.h"

namespace vellaro {

CellGrid::CellGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the area it repaints itself, so a fill by Qt beforehand would be wasted.
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    updateScrollBars();
}

// The minimum of 1 keeps the divisions by cell size valid and the last index at 0 or more. The
// selection is not adjusted and may lie outside the new size.
void CellGrid::setGridSize(int colCount, int rowCount, int colWidth, int rowHeight) {
    colCount_ = std::max(colCount, 1);
    rowCount_ = std::max(rowCount, 1);
    colWidth_ = std::max(colWidth, 1);
    rowHeight_ = std::max(rowHeight, 1);
    updateScrollBars();
    invalidateGrid();
}

void CellGrid::setDrawFocusSelected(bool on) {
    drawFocusSelected_ = on;
    invalidateCell(current_.x(), current_.y());
}

// Takes positions outside the grid as they are and does not scroll; callers that want the cell
// visible use moveCurrent. The first call repaints the cells losing the highlight, the second
// those gaining it.
void CellGrid::setSelection(QPoint anchor, QPoint current) {
    invalidateSelection();
    anchor_ = anchor;
    current_ = current;
    invalidateSelection();
}

// Corners are inclusive, so the result is never empty: with anchor and current on the same cell it
// is 1 by 1.
QRect CellGrid::selection() const {
    // QRect::normalized() is off by one for inclusive corners.
    return QRect(QPoint(std::min(anchor_.x(), current_.x()), std::min(anchor_.y(), current_.y())),
                 QPoint(std::max(anchor_.x(), current_.x()), std::max(anchor_.y(), current_.y())));
}

int CellGrid::leftCol() const {
    return horizontalScrollBar()->value();
}

int CellGrid::topRow() const {
    return verticalScrollBar()->value();
}

std::optional<QPoint> CellGrid::cellAt(QPoint pos) const {
    // Tested before dividing, because integer division rounds toward zero: with cells 10 wide, x =
    // -3 would otherwise count as the first visible column.
    if (!viewport()->rect().contains(pos))
        return std::nullopt;
    const QPoint cell(leftCol() + pos.x() / colWidth_, topRow() + pos.y() / rowHeight_);
    if (cell.x() >= colCount_ || cell.y() >= rowCount_)
        return std::nullopt;
    return cell;
}

// In viewport pixels and unchecked. With leftCol() 4 and cells 10 wide, column 6 starts at x = 20,
// and column 3 at -10, outside the view.
QRect CellGrid::cellRect(int col, int row) const {
    return QRect((col - leftCol()) * colWidth_, (row - topRow()) * rowHeight_, colWidth_,
                 rowHeight_);
}

void CellGrid::invalidateCell(int col, int row) {
    // The current cell may lie outside the grid, so callers pass such positions as a matter of
    // course.
    if (col >= 0 && col < colCount_ && row >= 0 && row < rowCount_)
        viewport()->update(cellRect(col, row));
}

void CellGrid::invalidateGrid() {
    viewport()->update();
}

void CellGrid::invalidateSelection() {
    // Cuts off what lies outside the grid. The two corner cells united then cover everything
    // between them.
    const QRect cells = selection().intersected(QRect(0, 0, colCount_, rowCount_));
    if (cells.isEmpty())
        return;
    viewport()->update(
        cellRect(cells.left(), cells.top()).united(cellRect(cells.right(), cells.bottom())));
}

// Counts columns shown whole, but at least one, so that paging still moves in a very narrow view.
int CellGrid::fullCols() const {
    return std::max(viewport()->width() / colWidth_, 1);
}

int CellGrid::fullRows() const {
    return std::max(viewport()->height() / rowHeight_, 1);
}

void CellGrid::updateScrollBars() {
    // The last position shows the last column whole: 100 columns 10 wide in a view of 255 pixels
    // give a range of 0 to 75. If everything fits, the range is 0 to 0.
    horizontalScrollBar()->setRange(0, std::max(colCount_ - viewport()->width() / colWidth_, 0));
    horizontalScrollBar()->setPageStep(fullCols());
    verticalScrollBar()->setRange(0, std::max(rowCount_ - viewport()->height() / rowHeight_, 0));
    verticalScrollBar()->setPageStep(fullRows());
}

void CellGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// The distances arrive in scroll bar units, here cells and not pixels, so the view is repainted
// instead of shifted.
void CellGrid::scrollContentsBy(int, int) {
    viewport()->update();
}

// Paints in layers: window colour, then cells row by row, then the focus rectangle, which must
// come last because it inverts what is beneath it.
void CellGrid::paintEvent(QPaintEvent* event) {
    QPainter canvas(viewport());
    const QRect dirty = event->rect();
    const QColor window = palette().color(QPalette::Base);
    const QColor highlight = palette().color(QPalette::Highlight);
    const QRect selected = selection();

    // Whatever lies beyond the last cell shows the window colour.
    canvas.fillRect(dirty, window);

    // The view's corner once, not from the scroll bars for every cell.
    const int left = leftCol();
    const int top = topRow();
    // Only cells touching the dirty area are drawn: with left at 3 and cells 10 wide, pixels 25 to
    // 47 need columns 5 to 7.
    const int firstCol = left + dirty.left() / colWidth_;
    const int lastCol = std::min(left + dirty.right() / colWidth_, colCount_ - 1);
    const int firstRow = top + dirty.top() / rowHeight_;
    const int lastRow = std::min(top + dirty.bottom() / rowHeight_, rowCount_ - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        // Where a run from a plain cell must end: before the next cell of
        // the row that is selected or current.
        int plainUntil = lastCol;
        for (int col = firstCol; col <= lastCol; ++col) {
            CellState state;
            state.focused = QPoint(col, row) == current_;
            // The current cell goes without the highlight unless drawFocusSelected_ is on, even
            // inside a selection.
            state.selected = selected.contains(col, row) && (!state.focused || drawFocusSelected_);
            const QRect rect((col - left) * colWidth_, (row - top) * rowHeight_, colWidth_,
                             rowHeight_);
            if (drawRun_ && !state.selected && !state.focused) {
                // The limit is worked out at the start of a row and again once the loop has passed
                // it. With just cell 6 selected and 20 as last column, the first run may reach 5;
                // cell 6 is drawn singly, and at 7 the limit becomes 20.
                if (col > plainUntil || col == firstCol)
                    plainUntil = lastPlainCol(col, row, lastCol);
                const int drawn = drawRun_(canvas, col, row, plainUntil, rect);
                if (drawn >= col) {
                    // The loop's own increment moves past the run. The minimum keeps a callback
                    // that reports too much from skipping a selected or current cell.
                    col = std::min(drawn, plainUntil);
                    continue;
                }
            }
            if (state.selected)
                canvas.fillRect(rect, highlight);
            if (drawCell_)
                drawCell_(canvas, col, row, rect, state);
        }
    }

    if (hasFocus() && current_.x() >= 0 && current_.x() < colCount_ && current_.y() >= 0 &&
        current_.y() < rowCount_) {
        // Inverting dots, as a focus rectangle shows on any colour.
        const QRect rect = cellRect(current_.x(), current_.y());
        canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen pen(Qt::white, 0);
        pen.setDashPattern({1, 1});
        canvas.setPen(pen);
        // An outline one pixel wide reaches one pixel beyond the rectangle's size, so it is shrunk
        // to stay inside the cell that invalidateCell repaints.
        canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

// Expects col itself to be plain and looks only to its right. From column 2, with columns 6 to 9
// of this row selected, the result is 5.
int CellGrid::lastPlainCol(int col, int row, int lastCol) const {
    int last = lastCol;
    if (current_.y() == row && current_.x() > col)
        last = std::min(last, current_.x() - 1);
    const QRect selected = selection();
    if (selected.top() <= row && row <= selected.bottom() && selected.left() > col)
        last = std::min(last, selected.left() - 1);
    return last;
}

void CellGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The focus rectangle is drawn only with the focus, so this cell has to be repainted on gain
    // and on loss.
    invalidateCell(current_.x(), current_.y());
}

void CellGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    invalidateCell(current_.x(), current_.y());
}

// Scrolls no further than needed. With left at 10 and 25 whole columns, column 40 gives 40 - 25 +
// 1 = 16, so that 16 to 40 are shown.
void CellGrid::scrollIntoView(QPoint cell) {
    int left = leftCol();
    int top = topRow();
    if (cell.x() < left)
        left = cell.x();
    else if (cell.x() >= left + fullCols())
        left = cell.x() - fullCols() + 1;
    if (cell.y() < top)
        top = cell.y();
    else if (cell.y() >= top + fullRows())
        top = cell.y() - fullRows() + 1;
    horizontalScrollBar()->setValue(left);
    verticalScrollBar()->setValue(top);
}

// Extending keeps the anchor where it is; otherwise both ends move to the cell and the selection
// shrinks to it.
void CellGrid::moveCurrent(QPoint cell, bool extend) {
    setSelection(extend ? anchor_ : cell, cell);
    scrollIntoView(cell);
}

// Returns true when the key was a movement and is used up, also when the cell could not move any
// further.
bool CellGrid::handleNavigation(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    QPoint cell = current_;
    switch (event->key()) {
    case Qt::Key_Left:
        cell.rx() -= 1;
        break;
    case Qt::Key_Right:
        cell.rx() += 1;
        break;
    case Qt::Key_Up:
        cell.ry() -= 1;
        break;
    case Qt::Key_Down:
        cell.ry() += 1;
        break;
    case Qt::Key_PageUp:
        cell.ry() -= fullRows();
        // The view moves by the same number of rows as the cell, which so keeps its place on
        // screen. The scroll bar limits the value at either end.
        verticalScrollBar()->setValue(topRow() - fullRows());
        break;
    case Qt::Key_PageDown:
        cell.ry() += fullRows();
        verticalScrollBar()->setValue(topRow() + fullRows());
        break;
    case Qt::Key_Home:
        cell.rx() = 0;
        if (ctrl)
            cell.ry() = 0;
        break;
    case Qt::Key_End:
        cell.rx() = colCount_ - 1;
        if (ctrl)
            cell.ry() = rowCount_ - 1;
        break;
    default:
        return false;
    }
    // A cursor outside the grid comes back at the nearest cell.
    cell.rx() = std::clamp(cell.x(), 0, colCount_ - 1);
    cell.ry() = std::clamp(cell.y(), 0, rowCount_ - 1);
    moveCurrent(cell, rangeSelect_ && (event->modifiers() & Qt::ShiftModifier));
    return true;
}

// Optional because 0 is a real result, for Ctrl+@. Letters count from 1, so Ctrl+C gives 3 and
// Ctrl+J gives 10, the same as Ctrl+Enter.
std::optional<std::uint8_t> CellGrid::controlCode(const QKeyEvent* event) const {
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return std::uint8_t(key - Qt::Key_A + 1);
    switch (key) {
    case Qt::Key_At:
        return 0;
    case Qt::Key_BracketLeft:
        return 27;
    case Qt::Key_Backslash:
        return 28;
    case Qt::Key_BracketRight:
        return 29;
    case Qt::Key_AsciiCircum:
        return 30;
    case Qt::Key_Underscore:
    case Qt::Key_Minus:
        return 31;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 10;
    case Qt::Key_Backspace:
        return 127;
    default:
        return std::nullopt;
    }
}

void CellGrid::keyPressEvent(QKeyEvent* event) {
    if (handleNavigation(event))
        return;
    if (!typing_) {
        // An ignored event goes on to the parent, which is how Enter and Esc reach the selection
        // dialog's buttons.
        event->ignore();
        return;
    }

    const Qt::KeyboardModifiers mods = event->modifiers();
    // With Alt held as well the key goes on to the text below, since AltGr can arrive as Ctrl+Alt
    // and yields ordinary characters.
    if ((mods & Qt::ControlModifier) && !(mods & (Qt::AltModifier | Qt::MetaModifier))) {
        // The characters a Windows keyboard gives with Ctrl held.
        if (const auto code = controlCode(event))
            emit keyPress(*code);
        return;
    }

    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit keyPress(EnterKey);
        return;
    case Qt::Key_Backspace:
        emit keyPress(BackspaceKey);
        return;
    case Qt::Key_Escape:
        emit keyPress(EscapeKey);
        return;
    case Qt::Key_Delete:
        return; // a key, not a character
    default:
        break;
    }
    // One event can carry several characters; each is sent on its own. Those without a byte in the
    // code page are dropped.
    for (const char byte : QStringToCp1252(event->text(), Unmapped::Drop))
        emit keyPress(std::uint8_t(byte));
}

void CellGrid::mousePressEvent(QMouseEvent* event) {
    // Any button takes the focus; only the left one moves the current cell
    // or spans a selection, so a right or middle click loses neither.
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (const auto cell = cellAt(pos)) {
            const bool extend = rangeSelect_ && (event->modifiers() & Qt::ShiftModifier);
            // The press itself does not scroll, so that the cell under the
            // pointer stays there for the drag that follows.
            setSelection(extend ? anchor_ : *cell, *cell);
        }
        // Set even when the press hit no cell, so a drag begun beyond the last cell starts
        // selecting once it reaches the grid.
        selecting_ = true;
    }
    // Emitted after the selection has moved, so a handler that asks for it gets the new one.
    emit mouseDown(event->button(), event->modifiers(), pos);
}

void CellGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends a quick second press as a double click instead of a press;
    // the scroll area would drop it, and with it a quick stroke.
    mousePressEvent(event);
}

void CellGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (selecting_) {
        const QRect view = viewport()->rect();
        if (view.contains(pos)) {
            if (const auto cell = cellAt(pos))
                setSelection(rangeSelect_ ? anchor_ : *cell, *cell);
        } else {
            // Beyond the edge the view follows the pointer a cell at a time.
            const int dx = pos.x() < 0 ? -1 : pos.x() > view.right() ? 1 : 0;
            // One step for each move event, however far outside the pointer is; there is no timer,
            // so scrolling stops when the pointer rests.
            const int dy = pos.y() < 0 ? -1 : pos.y() > view.bottom() ? 1 : 0;
            horizontalScrollBar()->setValue(leftCol() + dx);
            verticalScrollBar()->setValue(topRow() + dy);
            // Read after the scroll bars have moved, so the cell at the edge is the one just
            // scrolled into view.
            const QPoint edge(std::clamp(pos.x(), 0, view.right()),
                              std::clamp(pos.y(), 0, view.bottom()));
            QPoint cell(leftCol() + edge.x() / colWidth_, topRow() + edge.y() / rowHeight_);
            // The view can be wider than the grid, where the edge lies beyond the last cell.
            cell.rx() = std::min(cell.x(), colCount_ - 1);
            cell.ry() = std::min(cell.y(), rowCount_ - 1);
            setSelection(rangeSelect_ ? anchor_ : cell, cell);
        }
    }
    // Sent for positions outside the view too; handlers have to check the position, as
    // dg1MouseMove does with cellAt.
    emit mouseMove(event->buttons(), event->modifiers(), pos);
}

void CellGrid::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button during a left drag does not end the selection, though mouseUp is
    // emitted for it as well.
    if (event->button() == Qt::LeftButton)
        selecting_ = false;
    emit mouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

} // namespace vellaro
