#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>

namespace vellaro {

// The bytes CellGrid::keyPress gives for the keys that type no character, as
// a Windows keyboard gives them.
inline constexpr std::uint8_t BackspaceKey = 8;
inline constexpr std::uint8_t EnterKey = 13;
inline constexpr std::uint8_t EscapeKey = 27;

// How the grid sees a cell it asks to be drawn.
struct CellState {
    bool selected = false; // inside the selection, or the current cell
    bool focused = false;  // the current cell
};

// A grid of equal cells that its owner draws, with a 3-D border and scroll
// bars for the part that does not fit; the view scrolls by whole cells.
//
// The selection is an anchor cell and a current cell, either of which may lie
// outside the grid (a current cell outside shows no cursor). Without range
// selection the anchor follows the current cell. Arrow, Page, Home and End
// keys move the current cell and scroll it into view, a left press moves it
// to the cell pressed; setSelection() does not scroll. A press that comes as a
// double click is a press like any other. While the left button
// is held the current cell follows the pointer. Other buttons move nothing.
// The focus rectangle on the current cell is drawn while the grid has the
// keyboard focus.
//
// Before asking the owner to draw a cell, the grid fills it with its window
// colour, or with its highlight colour when the cell is selected.
class CellGrid : public QAbstractScrollArea {
    Q_OBJECT

public:
    using DrawCellHandler =
        std::function<void(QPainter& canvas, int col, int row, const QRect& rect, CellState)>;

    explicit CellGrid(QWidget* parent = nullptr);

    void setGridSize(int colCount, int rowCount, int colWidth, int rowHeight);
    int colCount() const { return colCount_; }
    int rowCount() const { return rowCount_; }

    // With range selection a left drag, or Shift with a key or a press,
    // moves only the current cell, so that a rectangle is selected.
    void setRangeSelect(bool on) { rangeSelect_ = on; }
    // Whether the current cell itself counts as selected when drawn.
    void setDrawFocusSelected(bool on);
    // Whether typed characters reach the owner as keyPress (the default).
    // Without, the grid lets them go on to its window, so that in a dialog
    // Enter presses the default button and Esc cancels.
    void setTyping(bool on) { typing_ = on; }

    // The handler draws each visible cell. It leaves the painter as it found
    // it: saving and restoring the painter around every cell would cost the
    // grid as much as drawing the cells.
    void setDrawCell(DrawCellHandler handler) { drawCell_ = std::move(handler); }

    // Optional, for an owner that draws alike cells faster together: asked
    // first for each cell that is neither selected nor current, it may draw
    // that cell and the cells after it in its row, up to lastCol (none of
    // them selected or current), in one go, rect being the first cell's. It
    // returns the last column it drew, which the grid then goes on after; a
    // column before col means it drew nothing, and the draw-cell handler
    // draws the cell.
    using DrawRunHandler =
        std::function<int(QPainter& canvas, int col, int row, int lastCol, const QRect& rect)>;
    void setDrawRun(DrawRunHandler handler) { drawRun_ = std::move(handler); }

    // Sets the anchor and current cell as given, without scrolling.
    void setSelection(QPoint anchor, QPoint current);
    QPoint anchorCell() const { return anchor_; }
    QPoint currentCell() const { return current_; }
    // The rectangle spanned by anchor and current cell, corners included,
    // normalised so that left <= right and top <= bottom.
    QRect selection() const;

    // The cell under a point of the viewport, if any.
    std::optional<QPoint> cellAt(QPoint pos) const;
    // The first column and row in view.
    int leftCol() const;
    int topRow() const;

    // Schedules the redraw of one cell, or of every cell in view.
    void invalidateCell(int col, int row);
    void invalidateGrid();

signals:
    // A character typed while the grid has the focus, as its Windows-1252
    // byte; navigation keys and characters the code page lacks give none.
    void keyPress(std::uint8_t key);
    // Mouse events on the cells, after the grid's own handling; positions
    // are in viewport coordinates.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRect cellRect(int col, int row) const;
    int fullCols() const;
    int fullRows() const;
    void updateScrollBars();
    // Moves the current cell (and the anchor unless extending) and scrolls it
    // into view.
    void moveCurrent(QPoint cell, bool extend);
    void scrollIntoView(QPoint cell);
    // The last column from col to lastCol of row before the first cell, after
    // col, that is selected or current.
    int lastPlainCol(int col, int row, int lastCol) const;
    void invalidateSelection();
    bool handleNavigation(QKeyEvent* event);
    std::optional<std::uint8_t> controlCode(const QKeyEvent* event) const;

    int colCount_ = 1;
    int rowCount_ = 1;
    int colWidth_ = 8;
    int rowHeight_ = 16;
    bool rangeSelect_ = false;
    bool typing_ = true;
    bool drawFocusSelected_ = false;
    bool selecting_ = false;
    QPoint anchor_{0, 0};
    QPoint current_{0, 0};
    DrawCellHandler drawCell_;
    DrawRunHandler drawRun_;
};

} // namespace vellaro
