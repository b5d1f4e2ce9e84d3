/*
 * Each test builds a fresh main window with an empty picture, hands a WhenShown a lambda to run
 * inside the open selection dialog, then makes the call that opens it, ChooseWriteArea() or
 * exec(). That call returns only once the dialog closes, so the WhenShown must exist first and its
 * lambda must close the dialog. The lambda plays the user with mouse and key events and copies
 * what it sees into locals, and the checks follow after the call. The result is read from the
 * global SelectionRect, which the tests also set beforehand to choose what the dialog opens with.
 */
#include <QPushButton>

#include "MainWindowFixture.h"
#include "ModalDialog.h"
#include "picture/Bounds.h"
#include "settings/Settings.h"
#include "textfile/ColorTextReader.h"
#include "ui/Forms.h"
#include "ui/WriteArea.h"

using namespace vellaro;
using namespace vellaro::test;

// Lets TCellRect be a column of a test data table; it has to stand at global scope, ahead of the
// first addColumn and QFETCH of that type.
Q_DECLARE_METATYPE(vellaro::TCellRect)

namespace {

// The main window with its dialogs, Smart Sel off so that the area to write
// is chosen in the selection dialog.
struct Choosing : MainWindow {
    // Declared before grid because members are initialised in this order and grid is reached
    // through dialog.
    TdlgSelection& dialog;
    CellGrid& grid;

    // The comma expressions fix the order: start() runs before dlgSelection is dereferenced, and
    // ensureControls() before dg2 is.
    Choosing() : dialog((start(), *dlgSelection)), grid((dialog.ensureControls(), *dialog.dg2)) {
        // These are globals that outlive the window, so without the reset one test's area or
        // picture would leak into the next.
        SmartSel = false;
        SelectionRect = TCellRect{};
        ClearPicture();
    }

    // A cell is 8 by 16 pixels, and the position is relative to the scrolled viewport: unscrolled,
    // cell (2, 3) gives (20, 56).
    QPoint centreOf(int col, int row) const {
        return QPoint((col - grid.leftCol()) * 8 + 4, (row - grid.topRow()) * 16 + 8);
    }
    QImage shown() const { return grid.viewport()->grab().toImage(); }
    // The mask drops the alpha byte, as pixel() does, so that the two compare equal.
    QRgb highlight() const { return grid.palette().color(QPalette::Highlight).rgb() & 0xFFFFFF; }
    QRgb window() const { return grid.palette().color(QPalette::Base).rgb() & 0xFFFFFF; }
    // The colour at offset (dx, dy) within a cell, dx from 0 to 7 and dy from 0 to 15. The image
    // must come from shown() at the present scroll position.
    QRgb pixel(const QImage& image, int col, int row, int dx, int dy) const {
        return image.pixel((col - grid.leftCol()) * 8 + dx, (row - grid.topRow()) * 16 + dy) &
               0xFFFFFF;
    }
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, centreOf(from.x(), from.y()));
        QTest::mouseMove(grid.viewport(), centreOf(to.x(), to.y()));
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, centreOf(to.x(), to.y()));
    }
};

} // namespace

class SelectionDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitApplication(); }

    // What the dialog selects when it opens, and what OK at once stores.
    void opensWith_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<QPoint>("current");
        QTest::addColumn<bool>("cornerSelected"); // cell (0, 0) shows the highlight
        QTest::addColumn<TCellRect>("stored");
        // The corners passed as anchor and current are those before OK; stored is left, top,
        // right, bottom after OK has ordered them.
        QTest::newRow("first use")
            << "nothing" << QPoint(0, 0) << QPoint(0, 0) << true << TCellRect{0, 0, 0, 0};
        QTest::newRow("after Smart Sel")
            << "smart sel" << QPoint(10, 5) << QPoint(12, 7) << false << TCellRect{10, 5, 12, 7};
        // The load changes the remembered {3, 4, 9, 6}: columns 3 and 9 stay, both rows become
        // 100.
        QTest::newRow("after a load")
            << "load" << QPoint(3, 100) << QPoint(9, 100) << false << TCellRect{3, 100, 9, 100};
        // Bounds of a blank picture are inverted, from (80, 50) to (-1, -1). The dialog still
        // selects everything between, cell (0, 0) included, and OK stores the corners swapped into
        // order.
        QTest::newRow("all-blank bounds") << "blank smart sel" << QPoint(80, 50) << QPoint(-1, -1)
                                          << true << TCellRect{-1, -1, 80, 50};
    }

    void opensWith() {
        QFETCH(QString, before);
        QFETCH(QPoint, anchor);
        QFETCH(QPoint, current);
        QFETCH(bool, cornerSelected);
        QFETCH(TCellRect, stored);
        Choosing c;
        if (before == QLatin1String("smart sel")) {
            SetCell(10, 5, 0, 15, 'x');
            SetCell(12, 7, 0, 15, 'y');
        }
        // Matches both Smart Sel rows, while the test above matches only the one that puts
        // characters in the picture. With SmartSel on, the call takes the picture's bounds without
        // the dialog and leaves them in SelectionRect for the opening below.
        if (before.contains(QLatin1String("smart sel"))) {
            SmartSel = true;
            QVERIFY(ChooseWriteArea());
            SmartSel = false;
        }
        if (before == QLatin1String("load")) {
            SelectionRect = TCellRect{3, 4, 9, 6};
            ReadPictureBytes({}, false);
        }

        // Filled in the lambda and checked afterwards: a failing QCOMPARE only returns from the
        // function it is in, which there would leave the dialog open.
        QPoint shownAnchor, shownCurrent;
        QRgb corner = 0, middle = 0;
        WhenShown dialog(c.dialog, [&] {
            shownAnchor = c.grid.anchorCell();
            shownCurrent = c.grid.currentCell();
            const QImage image = c.shown();
            corner = c.pixel(image, 0, 0, 3, 3);
            // Cell (20, 10) lies outside every selection of the table but the all-blank one, which
            // spans columns -1 to 80 and rows -1 to 50.
            middle = c.pixel(image, 20, 10, 3, 3);
            QTest::mouseClick(c.dialog.pbOk, Qt::LeftButton);
        });
        QVERIFY(ChooseWriteArea());
        QVERIFY(dialog.shown);
        QCOMPARE(shownAnchor, anchor);
        QCOMPARE(shownCurrent, current);
        QCOMPARE(corner == c.highlight(), cornerSelected);
        QCOMPARE(middle == c.highlight(), before == QLatin1String("blank smart sel"));
        QCOMPARE(SelectionRect, stored);
        QCOMPARE(c.dialog.area(), stored);
    }

    // The rectangle dragged is stored with its corners in order, by OK or by
    // Enter in the grid.
    void drag_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<TCellRect>("stored");
        QTest::newRow("reversed") << QPoint(50, 20) << QPoint(10, 5) << false
                                  << TCellRect{10, 5, 50, 20};
        QTest::newRow("down and right")
            << QPoint(2, 3) << QPoint(6, 9) << true << TCellRect{2, 3, 6, 9};
        QTest::newRow("one cell") << QPoint(7, 3) << QPoint(7, 3) << false << TCellRect{7, 3, 7, 3};
    }

    void drag() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, byEnter);
        QFETCH(TCellRect, stored);
        Choosing c;
        bool openAfterEnter = false;
        WhenShown dialog(c.dialog, [&] {
            c.drag(from, to);
            if (byEnter)
                QTest::keyClick(c.dialog.dg2, Qt::Key_Return);
            // If Enter failed to close the dialog, OK still does, so the test fails at the
            // comparison below instead of hanging.
            openAfterEnter = c.dialog.isVisible();
            if (openAfterEnter)
                QTest::mouseClick(c.dialog.pbOk, Qt::LeftButton);
        });
        QVERIFY(ChooseWriteArea());
        QCOMPARE(openAfterEnter, !byEnter);
        QCOMPARE(SelectionRect, stored);
    }

    // A second press quick after a click (a double click to Qt) starts a
    // rectangle as any press does.
    void quickSecondPressSelects() {
        Choosing c;
        WhenShown dialog(c.dialog, [&] {
            QTest::mouseClick(c.grid.viewport(), Qt::LeftButton, {}, c.centreOf(2, 3));
            QTest::mouseDClick(c.grid.viewport(), Qt::LeftButton, {}, c.centreOf(2, 3));
            QTest::mouseMove(c.grid.viewport(), c.centreOf(6, 9));
            QTest::mouseRelease(c.grid.viewport(), Qt::LeftButton, {}, c.centreOf(6, 9));
            QTest::mouseClick(c.dialog.pbOk, Qt::LeftButton);
        });
        QVERIFY(ChooseWriteArea());
        // Had the second press been ignored, the first click's single cell {2, 3, 2, 3} would be
        // stored.
        QCOMPARE(SelectionRect, (TCellRect{2, 3, 6, 9}));
    }

    // Only the left button chooses: a right or middle click afterwards keeps
    // the rectangle dragged.
    void otherButtonsKeepTheRectangle() {
        Choosing c;
        WhenShown dialog(c.dialog, [&] {
            c.drag(QPoint(2, 3), QPoint(6, 9));
            QTest::mouseClick(c.grid.viewport(), Qt::RightButton, {}, c.centreOf(20, 15));
            // With Shift held, a grid that took this as extending the selection would store {2, 3,
            // 30, 18}.
            QTest::mouseClick(c.grid.viewport(), Qt::MiddleButton, Qt::ShiftModifier,
                              c.centreOf(30, 18));
            QTest::mouseClick(c.dialog.pbOk, Qt::LeftButton);
        });
        QVERIFY(ChooseWriteArea());
        QCOMPARE(SelectionRect, (TCellRect{2, 3, 6, 9}));
    }

    void cancel_data() { AddCancelRows(); }

    // However the dialog is cancelled, the remembered area stays.
    void cancel() {
        QFETCH(QString, how);
        Choosing c;
        // Differs from the {5, 5, 8, 8} dragged below, so a drag stored by mistake would show.
        SelectionRect = TCellRect{1, 2, 3, 4};
        bool closed = false;
        WhenShown dialog(c.dialog, [&] {
            c.drag(QPoint(5, 5), QPoint(8, 8));
            closed = CancelDialog(c.dialog, c.dialog.pbCancel, c.dialog.dg2, how);
        });
        QVERIFY(!ChooseWriteArea());
        QVERIFY(dialog.shown);
        QVERIFY(closed);
        QCOMPARE(SelectionRect, (TCellRect{1, 2, 3, 4}));
    }

    // Unselected cells always show the lattice in the window colour; selected
    // ones are a solid block of the highlight, characters left out.
    void drawing() {
        Choosing c;
        // Turns the lattice setting off; the dialog's grid is expected to draw its lattice
        // regardless.
        Grid = false;
        SetCell(0, 0, 0, 15, 'W');
        SetCell(1, 0, 0, 15, 'W');
        SetCell(2, 0, 15, 4, ' ');
        QImage image;
        WhenShown dialog(c.dialog, [&] {
            image = c.shown();
            c.dialog.reject();
        });
        // Set directly and run with exec(), so SelectionRect plays no part; only cell (0, 0) is
        // selected.
        c.dialog.setArea(TCellRect{0, 0, 0, 0});
        c.dialog.exec();
        QVERIFY(dialog.shown);

        int notHighlight = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                notHighlight += c.pixel(image, 0, 0, x, y) != c.highlight();
        QCOMPARE(notHighlight, 0);
        int black = 0;
        // Stops short of column 7 and row 15, the lattice's pixels, so that any black found
        // belongs to the character.
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 7; ++x)
                black += c.pixel(image, 1, 0, x, y) == 0;
        QVERIFY(black > 0);
        // The cell's own colour reaches as far as (6, 14); the next column and row belong to the
        // lattice.
        QCOMPARE(c.pixel(image, 2, 0, 0, 0), QRgb(Palette[4]));
        QCOMPARE(c.pixel(image, 2, 0, 6, 14), QRgb(Palette[4]));
        QCOMPARE(c.pixel(image, 2, 0, 7, 5), c.window());
        QCOMPARE(c.pixel(image, 2, 0, 3, 15), c.window());
    }

    // The lattice takes no pixel of any character.
    void latticeShowsWholeGlyphs() {
        Choosing c;
        FillWithEveryCharacter(c.grid);
        QImage image;
        WhenShown dialog(c.dialog, [&] {
            image = c.shown();
            c.dialog.reject();
        });
        // Nothing selected, so that every cell shows its character.
        c.dialog.setArea(TCellRect{0, 100, 0, 100});
        c.dialog.exec();
        QVERIFY(dialog.shown);
        QCOMPARE(CutByLattice(c.grid, image), QString());
    }

    // Showing an area does not scroll to it; OK has the focus each time the
    // dialog opens, and Enter confirms.
    void noScrollAndOkFocused() {
        Choosing c;
        SelectionRect = TCellRect{70, 40, 75, 45};
        QPoint view;
        QWidget* focused = nullptr;
        WhenShown first(c.dialog, [&] {
            view = QPoint(c.grid.leftCol(), c.grid.topRow());
            c.drag(QPoint(1, 1), QPoint(2, 2)); // the grid takes the focus
            QTest::mouseClick(c.dialog.pbCancel, Qt::LeftButton);
        });
        // Cancelling keeps the remembered area but leaves the focus in the grid, so the second
        // opening has to move it back to OK.
        QVERIFY(!ChooseWriteArea());
        QCOMPARE(view, QPoint(0, 0));

        WhenShown second(c.dialog, [&] {
            focused = c.dialog.focusWidget();
            QTest::keyClick(focused ? focused : &c.dialog, Qt::Key_Return);
            if (c.dialog.isVisible())
                c.dialog.reject();
        });
        QVERIFY(ChooseWriteArea());
        QCOMPARE(focused, c.dialog.pbOk);
        QCOMPARE(SelectionRect, (TCellRect{70, 40, 75, 45}));
    }
};

// Supplies a main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(SelectionDialogTest)
#include "SelectionDialogTest.moc"
