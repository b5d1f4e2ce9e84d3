/*
 * Drives a CellGrid of 80 x 50 cells, 8 x 16 pixels each, with simulated keys, mouse events and
 * scroll bar moves, and checks its cells, scrolling, signals and drawing callbacks. Most tests
 * start from a Grid, whose window is too small for the 640 x 800 pixels of cells, so both
 * directions can scroll. Keys go to the grid itself and mouse events to its viewport, at positions
 * Grid works out from the top left cell in view. A slot whose name ends in _data fills a table,
 * and Qt Test runs the slot named without that ending once per row.
 */
#include "widgets/CellGrid.h"

#include <map>
#include <set>

#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace vellaro;

// QVariant holds values of these types, as columns of the data tables and as arguments recorded by
// a signal spy, so Qt has to know them as meta types. The macro belongs outside any namespace and
// ahead of the first use.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// The picture's grid at the main window's size.
struct Grid {
    Grid() {
        grid.setGridSize(80, 50, 8, 16);
        // Smaller than the cells need both ways, so part of them stays out of view. The size of
        // the viewport also depends on the scroll bars and frame, so the tests read it instead of
        // assuming it.
        grid.resize(381, 405);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
    }
    // The centre of a cell in view, in viewport coordinates.
    QPoint centreOf(int col, int row) const {
        // Counts from the scroll position at the time of the call, so a point taken before a
        // scroll names another cell afterwards. Unscrolled, cell 10, 5 gives 84, 88.
        return QPoint((col - grid.leftCol()) * 8 + 4, (row - grid.topRow()) * 16 + 8);
    }
    bool fullyInView(QPoint cell) const {
        // The cell's whole 8 x 16 rectangle has to lie inside the viewport; a cell cut by the
        // right or bottom edge does not count.
        const QRect rect((cell.x() - grid.leftCol()) * 8, (cell.y() - grid.topRow()) * 16, 8, 16);
        return grid.viewport()->rect().contains(rect);
    }
    CellGrid grid;
};

} // namespace

class CellGridTest : public QObject {
    Q_OBJECT

private slots:
    void partOfThePictureIsInView() {
        Grid g;
        QVERIFY(g.grid.horizontalScrollBar()->isVisible());
        QVERIFY(g.grid.verticalScrollBar()->isVisible());
        // A scroll bar's maximum is the number of columns or rows that do not fit whole. With a
        // viewport 360 to 367 pixels wide, 45 whole columns fit and the maximum has to be 35.
        QCOMPARE(g.grid.viewport()->width() / 8, 80 - g.grid.horizontalScrollBar()->maximum());
        QCOMPARE(g.grid.viewport()->height() / 16, 50 - g.grid.verticalScrollBar()->maximum());
    }

    void setSelectionDoesNotScroll() {
        Grid g;
        // Column 70 starts 560 pixels from the left and row 45 starts 720 from the top, both
        // beyond the 381 x 405 window, so a grid that scrolled to its selection would show it
        // here.
        g.grid.setSelection(QPoint(70, 45), QPoint(75, 48));
        QCOMPARE(g.grid.leftCol(), 0);
        QCOMPARE(g.grid.topRow(), 0);
        QCOMPARE(g.grid.anchorCell(), QPoint(70, 45));
        QCOMPARE(g.grid.currentCell(), QPoint(75, 48));
        // Corners outside the grid are kept as they are.
        g.grid.setSelection(QPoint(80, 50), QPoint(-1, -1));
        // The corners were given bottom right first, yet selection() returns them ordered. A QRect
        // made from two points includes both of them.
        QCOMPARE(g.grid.selection(), QRect(QPoint(-1, -1), QPoint(80, 50)));
    }

    void navigationKeys_data() {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QPoint>("end");
        const Qt::KeyboardModifiers none;
        QTest::newRow("right") << QPoint(3, 4) << Qt::Key_Right << none << QPoint(4, 4);
        // At an edge the cell stays put; it does not wrap to the end of the row above.
        QTest::newRow("left at the edge") << QPoint(0, 4) << Qt::Key_Left << none << QPoint(0, 4);
        QTest::newRow("down at the bottom")
            << QPoint(5, 49) << Qt::Key_Down << none << QPoint(5, 49);
        // Each coordinate is limited on its own: 200 becomes the last column, 79, and 100 the last
        // row, 49.
        QTest::newRow("hidden cursor comes back at the nearest cell")
            << QPoint(200, 100) << Qt::Key_Down << none << QPoint(79, 49);
        QTest::newRow("home") << QPoint(60, 30) << Qt::Key_Home << none << QPoint(0, 30);
        QTest::newRow("end") << QPoint(6, 30) << Qt::Key_End << none << QPoint(79, 30);
        QTest::newRow("ctrl home") << QPoint(60, 30) << Qt::Key_Home
                                   << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(0, 0);
        QTest::newRow("ctrl end") << QPoint(6, 3) << Qt::Key_End
                                  << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(79, 49);
        // A page is more than three rows here, so the move stops at row 0; the column is kept.
        QTest::newRow("page up at the top")
            << QPoint(6, 3) << Qt::Key_PageUp << none << QPoint(6, 0);
    }

    // The keys move the current cell and scroll it fully into view.
    void navigationKeys() {
        QFETCH(QPoint, start);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QPoint, end);
        Grid g;
        // Since setSelection() does not scroll, a start such as 60, 30 is still out of view when
        // the key arrives, and the check of fullyInView() below depends on the key alone.
        g.grid.setSelection(start, start);
        QTest::keyClick(&g.grid, key, modifiers);
        QCOMPARE(g.grid.currentCell(), end);
        // Without range selection the anchor goes along with the current cell, so the selection
        // stays a single cell.
        QCOMPARE(g.grid.anchorCell(), end);
        QVERIFY(g.fullyInView(end));
    }

    void pageDownMovesByAPage() {
        Grid g;
        // Taken from the viewport because the height left beside the scroll bar varies with the
        // style. If 24 whole rows fit, rows 0 to 23 are in view and the key goes to row 24, which
        // takes a scroll to show.
        const int page = g.grid.viewport()->height() / 16;
        QTest::keyClick(&g.grid, Qt::Key_PageDown);
        QCOMPARE(g.grid.currentCell(), QPoint(0, page));
        QVERIFY(g.fullyInView(QPoint(0, page)));
    }

    void mouse() {
        Grid g;
        QSignalSpy downs(&g.grid, &CellGrid::mouseDown);
        QSignalSpy ups(&g.grid, &CellGrid::mouseUp);
        QWidget* view = g.grid.viewport();

        // Any button is reported; only the left one moves the current cell.
        QTest::mousePress(view, Qt::RightButton, {}, g.centreOf(10, 5));
        // This right click accounts for the first entry in each spy, which is why the left press
        // is looked up as downs[1] below.
        QTest::mouseRelease(view, Qt::RightButton, {}, g.centreOf(10, 5));

        QTest::mousePress(view, Qt::LeftButton, {}, g.centreOf(3, 2));
        QCOMPARE(g.grid.currentCell(), QPoint(3, 2));
        QTest::mouseMove(view, g.centreOf(7, 9));
        QCOMPARE(g.grid.currentCell(), QPoint(7, 9));
        // In a grid without range selection a drag carries the anchor along instead of stretching
        // a selection from 3, 2.
        QCOMPARE(g.grid.anchorCell(), QPoint(7, 9));
        QTest::mouseRelease(view, Qt::LeftButton, {}, g.centreOf(7, 9));
        // With the button released, a move over the next cell must change nothing.
        QTest::mouseMove(view, g.centreOf(8, 9));
        QCOMPARE(g.grid.currentCell(), QPoint(7, 9));

        QCOMPARE(downs.size(), 2);
        // The first index picks the emission, the second its argument: the button of the second
        // press.
        QCOMPARE(downs[1][0].value<Qt::MouseButton>(), Qt::LeftButton);
        QCOMPARE(ups.size(), 2);
        QVERIFY(g.grid.hasFocus());
    }

    // A right or middle press, drag or Shift-click changes neither the current
    // cell nor the selection, in a plain grid or one that selects ranges; it
    // takes the focus all the same.
    void otherButtonsMoveNothing_data() {
        QTest::addColumn<bool>("range");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // Two values of each of the three settings make eight rows. The tag is built from the same
        // values, so each row has its own name, such as "range middle with Shift".
        for (const bool range : {false, true})
            for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
                for (const Qt::KeyboardModifiers modifiers :
                     {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)})
                    QTest::addRow("%s %s%s", range ? "range" : "plain",
                                  button == Qt::RightButton ? "right" : "middle",
                                  modifiers ? " with Shift" : "")
                        << range << button << modifiers;
    }
    void otherButtonsMoveNothing() {
        QFETCH(bool, range);
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Grid g;
        g.grid.setRangeSelect(range);
        // Two different corners, so that a change to either the anchor or the current cell shows.
        // They are kept apart even when range selection is off.
        g.grid.setSelection(QPoint(1, 1), QPoint(4, 4));
        QWidget* view = g.grid.viewport();
        QTest::mousePress(view, button, modifiers, g.centreOf(10, 5));
        QTest::mouseMove(view, g.centreOf(12, 6));
        QTest::mouseRelease(view, button, modifiers, g.centreOf(12, 6));
        QCOMPARE(g.grid.anchorCell(), QPoint(1, 1));
        QCOMPARE(g.grid.currentCell(), QPoint(4, 4));
        QVERIFY(g.grid.hasFocus());
    }

    void cellAtFollowsTheScrolledView() {
        Grid g;
        // The scroll bars count in cells, not pixels: a value of 10 puts column 10 at the left
        // edge.
        g.grid.horizontalScrollBar()->setValue(10);
        g.grid.verticalScrollBar()->setValue(3);
        QCOMPARE(g.grid.cellAt(QPoint(0, 0)), std::optional<QPoint>(QPoint(10, 3)));
        // 17 / 8 and 33 / 16 are both 2, which added to the scroll position 10, 3 gives 12, 5.
        QCOMPARE(g.grid.cellAt(QPoint(17, 33)), std::optional<QPoint>(QPoint(12, 5)));
        // Integer division rounds toward zero, so -1 / 8 is 0 and would pass for column 10; a
        // point left of the viewport must give no cell instead.
        QCOMPARE(g.grid.cellAt(QPoint(-1, 5)), std::nullopt);
    }

    void rangeSelection() {
        Grid g;
        g.grid.setRangeSelect(true);
        QWidget* view = g.grid.viewport();
        QTest::mousePress(view, Qt::LeftButton, {}, g.centreOf(5, 8));
        // Dragging up and to the left puts the current cell before the anchor, which shows that
        // selection() orders the corners while the two cells keep their roles.
        QTest::mouseMove(view, g.centreOf(2, 3));
        QTest::mouseRelease(view, Qt::LeftButton, {}, g.centreOf(2, 3));
        QCOMPARE(g.grid.anchorCell(), QPoint(5, 8));
        QCOMPARE(g.grid.currentCell(), QPoint(2, 3));
        QCOMPARE(g.grid.selection(), QRect(QPoint(2, 3), QPoint(5, 8)));

        // Shift leaves the anchor at 5, 8 and moves only the current cell, from 2, 3 to 3, 3, so
        // the selection loses a column.
        QTest::keyClick(&g.grid, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(g.grid.selection(), QRect(QPoint(3, 3), QPoint(5, 8)));
        // Without Shift the current cell steps from 3, 3 to 4, 3 and the anchor joins it, which
        // reduces the selection to one cell.
        QTest::keyClick(&g.grid, Qt::Key_Right);
        QCOMPARE(g.grid.selection(), QRect(QPoint(4, 3), QPoint(4, 3)));
    }

    // The states the owner is told; the current cell counts as selected only
    // when so asked.
    void drawCellStates() {
        Grid g;
        std::map<std::pair<int, int>, CellState> states;
        g.grid.setDrawCell([&](QPainter&, int col, int row, const QRect& rect, CellState state) {
            QCOMPARE(rect, QRect(col * 8, row * 16, 8, 16));
            // A later paint overwrites the entry, so after each grab() the map holds the latest
            // state of the cells drawn.
            states[{col, row}] = state;
        });
        g.grid.setRangeSelect(true);
        g.grid.setSelection(QPoint(1, 1), QPoint(2, 1));
        // grab() paints before it returns, so the handler has run by the time the states are read.
        g.grid.viewport()->grab();
        QVERIFY(states.at({1, 1}).selected && !states.at({1, 1}).focused);
        QVERIFY(!states.at({2, 1}).selected && states.at({2, 1}).focused);
        QVERIFY(!states.at({3, 1}).selected && !states.at({3, 1}).focused);
        g.grid.setDrawFocusSelected(true);
        g.grid.viewport()->grab();
        QVERIFY(states.at({2, 1}).selected && states.at({2, 1}).focused);
    }

    // An owner that draws runs of up to four cells: every cell in view is
    // drawn once, by the run handler or the cell handler; a run never takes
    // in the selection or the current cell, which the cell handler draws with
    // their states, and a run handler that draws nothing leaves the cell to
    // the cell handler.
    void runsLeaveSelectedCellsToTheCellHandler() {
        Grid g;
        g.grid.setRangeSelect(true);
        g.grid.setSelection(QPoint(10, 2), QPoint(12, 3));
        std::map<std::pair<int, int>, int> drawn;
        std::map<std::pair<int, int>, CellState> byCell;
        // Gathered in a flag and checked after painting, because a failing QCOMPARE returns
        // without a value and the run handler has to return a column.
        bool rectsRight = true;
        g.grid.setDrawCell([&](QPainter&, int col, int row, const QRect&, CellState state) {
            ++drawn[{col, row}];
            byCell[{col, row}] = state;
        });
        // The handler returns the last column it drew, and drawing goes on after it; col - 1 means
        // that it drew nothing. lastCol is the furthest column the run may reach, and rect covers
        // only the run's first cell.
        g.grid.setDrawRun([&](QPainter&, int col, int row, int lastCol, const QRect& rect) {
            rectsRight = rectsRight && rect == QRect(col * 8, row * 16, 8, 16);
            if (col == 4)
                return col - 1; // this one drawn cell by cell
            // In row 2 runs cover columns 0 to 3 and 5 to 8. One starting at column 9 would reach
            // 12, so lastCol has to hold it at 9, before the selection.
            const int last = std::min(col + 3, lastCol);
            for (int at = col; at <= last; ++at)
                ++drawn[{at, row}];
            return last;
        });
        g.grid.viewport()->grab();
        const int cols = g.grid.viewport()->width() / 8, rows = g.grid.viewport()->height() / 16;
        // Only cells wholly in view are counted. An undrawn cell reads as 0 through operator[] and
        // fails the comparison, as does one drawn twice. The pair is spelled out because a comma
        // inside braces would split the macro's arguments.
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                QCOMPARE(drawn[std::make_pair(col, row)], 1);
        QVERIFY(rectsRight);
        // The selection's six cells, and column 4 of every row painted (a
        // partly shown one too).
        std::set<int> paintedRows;
        for (const auto& [cell, count] : drawn)
            paintedRows.insert(cell.second);
        // The two groups do not overlap, as the selection covers columns 10 to 12 in rows 2 and 3.
        // With 25 rows painted, 31 cells reach the cell handler.
        QCOMPARE(byCell.size(), 6 + paintedRows.size());
        QVERIFY(byCell.at({10, 2}).selected && byCell.at({12, 3}).focused);
        QVERIFY(!byCell.at({4, 0}).selected && !byCell.at({4, 0}).focused);
    }

    void typedCharacters_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QByteArray>("bytes");
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
        QTest::newRow("letter") << Qt::Key_A << "a" << none << QByteArray("a");
        QTest::newRow("e acute") << Qt::Key_Eacute << QString(u'\u00e9') << none
                                 << QByteArray("\xe9");
        QTest::newRow("euro sign")
            << Qt::Key_unknown << QString(u'\u20ac') << none << QByteArray("\x80");
        // U+03A9 has no byte in code page 1252, so no signal is expected, not even one with a
        // replacement character.
        QTest::newRow("not in the code page")
            << Qt::Key_unknown << QString(u'\u03a9') << none << QByteArray();
        QTest::newRow("backspace") << Qt::Key_Backspace << "\b" << none << QByteArray("\b");
        QTest::newRow("enter") << Qt::Key_Return << "\r" << none << QByteArray("\r");
        QTest::newRow("escape") << Qt::Key_Escape << "\x1b" << none << QByteArray("\x1b");
        // The event carries the text 0x7f, so the key has to be ruled out by its code rather than
        // by having no text.
        QTest::newRow("delete is no character") << Qt::Key_Delete << "\x7f" << none << QByteArray();
        // The text is empty here, so the control code has to come from the key: A is 0x41, and its
        // low five bits give 1. In the same way @ is 0x40 and gives the zero byte.
        QTest::newRow("ctrl a") << Qt::Key_A << "" << ctrl << QByteArray("\x01");
        QTest::newRow("ctrl c") << Qt::Key_C << "\x03" << ctrl << QByteArray("\x03");
        // Built from a count and a character, since a QByteArray made from the literal "\0" would
        // be empty.
        QTest::newRow("ctrl at") << Qt::Key_At << "" << ctrl << QByteArray(1, '\0');
        QTest::newRow("ctrl enter") << Qt::Key_Return << "\r" << ctrl << QByteArray("\n");
        QTest::newRow("ctrl digit gives nothing") << Qt::Key_1 << "1" << ctrl << QByteArray();
    }

    void typedCharacters() {
        QFETCH(Qt::Key, key);
        QFETCH(QString, text);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QByteArray, bytes);
        Grid g;
        QByteArray got;
        QObject::connect(&g.grid, &CellGrid::keyPress,
                         [&](std::uint8_t byte) { got += char(byte); });
        // Sends key and text separately, so a row can pair them freely, such as Ctrl with A and no
        // text.
        QTest::sendKeyEvent(QTest::Press, &g.grid, key, text, modifiers);
        QCOMPARE(got, bytes);
        QCOMPARE(g.grid.currentCell(), QPoint(0, 0));
    }

    // A grid that takes no typing passes characters on to its window, and
    // still moves with the arrow keys.
    void withoutTyping() {
        QWidget window;
        CellGrid grid(&window);
        grid.setGridSize(80, 50, 8, 16);
        grid.setTyping(false);
        QSignalSpy typed(&grid, &CellGrid::keyPress);
        // The filter sits on the window, so it sees a key only when the grid has left the event
        // unhandled and Qt offers it to the parent. Returning false lets the event continue.
        struct KeySpy : QObject {
            std::vector<int> keys;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::KeyPress)
                    keys.push_back(static_cast<QKeyEvent*>(event)->key());
                return false;
            }
        } passedOn;
        window.installEventFilter(&passedOn);
        QTest::keyClick(&grid, Qt::Key_Escape);
        QTest::keyClick(&grid, Qt::Key_Return);
        QTest::keyClick(&grid, Qt::Key_A);
        QTest::keyClick(&grid, Qt::Key_Right);
        QCOMPARE(typed.count(), 0);
        // The right arrow is missing from this list because the grid used it, as the current cell
        // shows.
        QCOMPARE(passedOn.keys, (std::vector<int>{Qt::Key_Escape, Qt::Key_Return, Qt::Key_A}));
        QCOMPARE(grid.currentCell(), QPoint(1, 0));
    }
};

// Supplies main() with a QApplication and runs the test slots. The .moc file is included because
// the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(CellGridTest)
#include "CellGridTest.moc"
