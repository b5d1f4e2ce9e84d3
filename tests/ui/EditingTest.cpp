/*
 * Edits a picture through simulated clicks, drags and keys on the main window, then checks the
 * cells, the cursor and the painted pixels. A left press in the grid moves the cursor there and
 * copies Picture to UndoPicture; typing then writes at the cursor in the chooser's colours, while
 * moves with the button held recolour cells. Picture, UndoPicture, Painting and Grid are globals
 * shared with the editor, so each test builds its own Editor first. Picture is indexed by column,
 * then row, and Cell takes foreground, background and character.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "MainWindowFixture.h"
#include "settings/Settings.h"
#include "ui/Forms.h"
#include "widgets/ColorChooser.h"

using namespace vellaro;
using namespace vellaro::test;

// Lets the two types serve as test data columns in controlCharacters. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// The main window started on a cleared picture.
struct Editor : MainWindow {
    // The MainWindow base is complete before members are initialised, so start() can be called
    // here.
    Editor() : form(start()) {}

    // Left picks the foreground and right the background, each by a click in the middle of the
    // colour's swatch.
    void chooseColors(int fore, int back) {
        ColorChooser* chooser = form.cg1;
        QTest::mouseClick(chooser, Qt::LeftButton, {}, chooser->swatchRect(fore).center());
        QTest::mouseClick(chooser, Qt::RightButton, {}, chooser->swatchRect(back).center());
    }
    void type(const char* text) { QTest::keyClicks(form.dg1, QLatin1String(text)); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(form.dg1, key, modifiers);
    }
    // x is the column and y the row. It may lie outside the picture, as after Hide Cursor.
    QPoint cursor() const { return form.dg1->currentCell(); }

    TfrmPrincipal& form;
};

} // namespace

// Every private slot is a test, except initTestCase, which runs once before them, and those ending
// in _data, which supply the rows for the test of the same name.
class EditingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitApplication(); }

    void typing() {
        Editor e;
        e.clickCell(0, 0);
        e.type("ab");
        QCOMPARE(Picture[0][0], Cell(0, 15, 'a'));
        QCOMPARE(Picture[1][0], Cell(0, 15, 'b'));
        QCOMPARE(e.cursor(), QPoint(2, 0));
        QCOMPARE(e.form.dg1->anchorCell(), QPoint(2, 0));

        // In the chosen colours, drawn at once.
        e.chooseColors(9, 11);
        e.type("c");
        QCOMPARE(Picture[2][0], Cell(9, 11, 'c'));
        QCOMPARE(e.shownPixel(2, 0, 0, 0), QRgb(Palette[11]));
        // Typing takes no undo snapshot.
        e.clickCell(5, 5);
        e.type("d");
        QCOMPARE(Picture[5][5], Cell(9, 11, 'd'));
        // The press at (5, 5) took its snapshot before the d was typed but after the c, so
        // UndoPicture has the c and not the d.
        QCOMPARE(UndoPicture[5][5], TCharCell{});
        QCOMPARE(UndoPicture[2][0], Cell(9, 11, 'c'));
    }

    void backspace_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("blanked");
        QTest::newRow("column 5") << 5 << 4;
        QTest::newRow("column 0") << 0 << 0;
    }

    void backspace() {
        QFETCH(int, column);
        QFETCH(int, blanked);
        Editor e;
        for (int col = 0; col < 6; ++col)
            SetCell(col, 7, 0, 15, 'x');
        // SetCell is followed by an explicit repaint, since the cells were changed without going
        // through the grid.
        e.form.dg1->invalidateGrid();
        e.chooseColors(2, 4);
        e.clickCell(column, 7);
        e.key(Qt::Key_Backspace);
        // The blank takes the chosen colours, not those of the cell it replaces. At column 0 there
        // is nothing to the left, so the cursor stays and its own cell is blanked.
        QCOMPARE(Picture[blanked][7], Cell(2, 4, ' '));
        QCOMPARE(e.cursor(), QPoint(blanked, 7));
        QCOMPARE(e.shownPixel(blanked, 7, 4, 8), QRgb(Palette[4]));
        // Backspace closes no gap: with the cursor at 5, cell 4 is blanked and the x in cell 5
        // stays where it is.
        for (int col = 0; col < 6; ++col)
            if (col != blanked)
                QCOMPARE(Picture[col][7], Cell(0, 15, 'x'));
    }

    void enter() {
        Editor e;
        SetCell(3, 3, 0, 15, 'x');
        // A space does not count as text even on another background, so the new line starts under
        // the x in column 3 and not in column 1.
        SetCell(1, 3, 0, 9, ' ');
        const TCellPicture before = Picture;
        e.clickCell(20, 3);
        e.key(Qt::Key_Return);
        QCOMPARE(e.cursor(), QPoint(3, 4));
        e.key(Qt::Key_Return);
        // Row 4, the one just left, is empty, so there is no indent to keep and the cursor goes to
        // column 0.
        QCOMPARE(e.cursor(), QPoint(0, 5));
        QVERIFY(Picture == before);
        // Below the picture the rows count as empty.
        e.form.dg1->setSelection(QPoint(7, 60), QPoint(7, 60));
        e.key(Qt::Key_Return);
        QCOMPARE(e.cursor(), QPoint(0, 61));
    }

    void typingAtTheLastColumn() {
        Editor e;
        e.clickCell(0, 2);
        e.key(Qt::Key_End);
        // End goes to the last column of the picture, though the grid itself goes on further.
        QCOMPARE(e.cursor(), QPoint(79, 2));
        e.type("z");
        QCOMPARE(Picture[79][2], Cell(0, 15, 'z'));
        QCOMPARE(e.cursor(), QPoint(80, 2));
        const TCellPicture before = Picture;
        e.type("more");
        QVERIFY(Picture == before);
        // Outside the picture each character still moves the cursor, here from 80 by four to 84,
        // but stores nothing.
        QCOMPARE(e.cursor(), QPoint(84, 2));
    }

    // Typing does not scroll: the view stays while the characters land.
    void typingBeyondTheView() {
        Editor e;
        // Only whole columns count. With 60 in view, typing starts at 58, ends with the cursor at
        // 68, and Left takes it to 67. All ten characters must fall within the 80 columns, so the
        // view may show at most 72.
        const int visible = e.gridView()->width() / 8;
        e.clickCell(visible - 2, 1);
        e.type("0123456789");
        QCOMPARE(e.form.dg1->leftCol(), 0);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(Picture[visible - 2 + i][1].Ch, std::uint8_t('0' + i));
        // The grid's own navigation scrolls to the cursor.
        e.key(Qt::Key_Left);
        QVERIFY(e.form.dg1->leftCol() > 0);
        QCOMPARE(e.cursor(), QPoint(visible + 7, 1));
    }

    void windows1252() {
        Editor e;
        e.clickCell(0, 0);
        // The text is passed along with the key because keyClicks, as used in type(), could not
        // carry the euro sign.
        QTest::sendKeyEvent(QTest::Click, e.form.dg1, Qt::Key_unknown, QString(u'\u20ac'), {});
        QTest::sendKeyEvent(QTest::Click, e.form.dg1, Qt::Key_Eacute, QString(u'\u00e9'), {});
        // Not in the code page: ignored.
        QTest::sendKeyEvent(QTest::Click, e.form.dg1, Qt::Key_unknown, QString(u'\u03a9'), {});
        // The euro sign, U+20AC, has the code 0x80 in Windows-1252, while é has 0xE9 in both. The
        // cursor ends at column 2, one step for each character stored.
        QCOMPARE(Picture[0][0].Ch, std::uint8_t(0x80));
        QCOMPARE(Picture[1][0].Ch, std::uint8_t(0xE9));
        QCOMPARE(Picture[2][0], TCharCell{});
        QCOMPARE(e.cursor(), QPoint(2, 0));
    }

    // Control characters are stored, except the three that would break the
    // written picture: Ctrl+@ (0), Ctrl+C (3) and Ctrl+J or Ctrl+Enter (10).
    void controlCharacters_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("stored"); // -1: nothing happens
        // Given the column's exact type, as Qt::ControlModifier alone is a plain enum value and
        // QTest refuses data of another type than the column was declared with.
        const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
        QTest::newRow("ctrl @") << Qt::Key_At << ctrl << -1;
        QTest::newRow("ctrl c") << Qt::Key_C << ctrl << -1;
        QTest::newRow("ctrl j") << Qt::Key_J << ctrl << -1;
        QTest::newRow("ctrl enter") << Qt::Key_Return << ctrl << -1;
        // Ctrl with a letter gives the letter's place in the alphabet: A is 1, K is 11.
        QTest::newRow("ctrl a") << Qt::Key_A << ctrl << 1;
        QTest::newRow("ctrl k") << Qt::Key_K << ctrl << 11;
        QTest::newRow("escape") << Qt::Key_Escape << Qt::KeyboardModifiers() << 27;
    }

    void controlCharacters() {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, stored);
        Editor e;
        e.clickCell(4, 4);
        const TCellPicture before = Picture;
        e.key(key, modifiers);
        if (stored < 0) {
            QVERIFY(Picture == before);
            QCOMPARE(e.cursor(), QPoint(4, 4));
        } else {
            QCOMPARE(Picture[4][4], Cell(0, 15, char(stored)));
            QCOMPARE(e.cursor(), QPoint(5, 4));
        }
    }

    // A left drag recolours the cells under the pointer, keeping their
    // characters; Undo restores them.
    void paintingAndUndo() {
        Editor e;
        SetCell(5, 6, 0, 15, 'k');
        e.chooseColors(9, 11);
        QVERIFY(!e.form.pbUndo->isEnabled());
        // The press only takes the snapshot, enables Undo and sets Painting. The colouring begins
        // with the first move, which is why the loop below starts at the pressed column 2 again.
        QTest::mousePress(e.gridView(), Qt::LeftButton, {}, e.centreOf(2, 6));
        QVERIFY(Painting);
        QVERIFY(e.form.pbUndo->isEnabled());
        QCOMPARE(Picture[2][6], TCharCell{}); // the press paints nothing
        for (int col = 2; col < 12; ++col)
            QTest::mouseMove(e.gridView(), e.centreOf(col, 6));
        QTest::mouseRelease(e.gridView(), Qt::LeftButton, {}, e.centreOf(11, 6));
        QVERIFY(!Painting);
        // Only colours change: the k in column 5 survives, and the other cells keep their blank.
        for (int col = 2; col < 12; ++col)
            QCOMPARE(Picture[col][6], Cell(9, 11, col == 5 ? 'k' : ' '));
        QCOMPARE(Picture[12][6], TCharCell{});
        QCOMPARE(e.shownPixel(7, 6, 4, 8), QRgb(Palette[11]));
        QCOMPARE(e.cursor(), QPoint(11, 6));

        // Moves after the release paint nothing.
        QTest::mouseMove(e.gridView(), e.centreOf(14, 6));
        QCOMPARE(Picture[14][6], TCharCell{});

        QTest::mouseClick(e.form.pbUndo, Qt::LeftButton);
        QVERIFY(!e.form.pbUndo->isEnabled());
        for (int col = 2; col < 12; ++col)
            QCOMPARE(Picture[col][6], col == 5 ? Cell(0, 15, 'k') : TCharCell{});
        QCOMPARE(e.shownPixel(7, 6, 4, 8), QRgb(0xFFFFFF));
    }

    // A second press quick after a click, which Qt reports as a double click,
    // acts as a press: the cursor goes there, the undo snapshot is taken, and
    // a drag from it paints.
    void quickSecondPressTypes() {
        Editor e;
        e.clickCell(0, 2);
        e.type("ab");
        // mouseDClick leaves the button down, as the Painting check in the next test shows, so a
        // release has to follow.
        QTest::mouseDClick(e.gridView(), Qt::LeftButton, {}, e.centreOf(0, 2));
        QTest::mouseRelease(e.gridView(), Qt::LeftButton, {}, e.centreOf(0, 2));
        e.type("c");
        QCOMPARE(Picture[0][2], Cell(0, 15, 'c'));
        QCOMPARE(Picture[1][2], Cell(0, 15, 'b'));
        // The b proves a second snapshot: the one taken by the first click, before any typing, had
        // a blank here.
        QCOMPARE(UndoPicture[1][2], Cell(0, 15, 'b'));
    }

    void quickSecondPressPaints() {
        Editor e;
        e.chooseColors(9, 11);
        e.clickCell(3, 5);
        QTest::mouseDClick(e.gridView(), Qt::LeftButton, {}, e.centreOf(3, 5));
        QVERIFY(Painting);
        for (int col = 4; col < 8; ++col)
            QTest::mouseMove(e.gridView(), e.centreOf(col, 5));
        QTest::mouseRelease(e.gridView(), Qt::LeftButton, {}, e.centreOf(7, 5));
        for (int col = 4; col < 8; ++col)
            QCOMPARE(Picture[col][5], Cell(9, 11, ' '));
        QCOMPARE(e.cursor(), QPoint(7, 5));
    }

    // Undo goes back to the last left press, taking typing with it.
    void undoTakesBackTypingSinceThePress() {
        Editor e;
        e.clickCell(1, 1);
        e.type("hi");
        e.clickCell(1, 2);
        e.type("yo");
        QTest::mouseClick(e.form.pbUndo, Qt::LeftButton);
        // The second press took its snapshot with "hi" already typed, so Undo removes "yo" alone.
        QCOMPARE(Picture[1][1], Cell(0, 15, 'h'));
        QCOMPARE(Picture[1][2], TCharCell{});
    }

    void pressMoveWithinACellRelease() {
        Editor e;
        e.chooseColors(12, 10);
        const QPoint centre = e.centreOf(4, 4);
        QTest::mousePress(e.gridView(), Qt::LeftButton, {}, centre);
        // One pixel right and two down is still the same 8 by 16 cell. Any move paints, not just
        // one into another cell.
        QTest::mouseMove(e.gridView(), centre + QPoint(1, 2));
        QTest::mouseRelease(e.gridView(), Qt::LeftButton, {}, centre + QPoint(1, 2));
        QCOMPARE(Picture[4][4], Cell(12, 10, ' '));
        QCOMPARE(e.shownPixel(4, 4, 0, 0), QRgb(Palette[10]));
    }

    // A fast drag paints only the cells under the pointer at each move.
    void fastDrag() {
        Editor e;
        e.chooseColors(0, 4);
        QTest::mousePress(e.gridView(), Qt::LeftButton, {}, e.centreOf(2, 9));
        QTest::mouseMove(e.gridView(), e.centreOf(2, 9));
        // The jump from column 2 to 8 is a single move, and the cells passed over are not filled
        // in.
        QTest::mouseMove(e.gridView(), e.centreOf(8, 9));
        QTest::mouseRelease(e.gridView(), Qt::LeftButton, {}, e.centreOf(8, 9));
        QCOMPARE(Picture[2][9].Back, std::uint8_t(4));
        QCOMPARE(Picture[8][9].Back, std::uint8_t(4));
        for (int col = 3; col < 8; ++col)
            QCOMPARE(Picture[col][9], TCharCell{});
    }

    void otherButtonsChangeNothing_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }

    void otherButtonsChangeNothing() {
        QFETCH(int, button);
        Editor e;
        e.chooseColors(9, 11);
        const auto which = Qt::MouseButton(button);
        // Set directly rather than by clickCell, whose left press would enable Undo and spoil the
        // check below.
        e.form.dg1->setSelection(QPoint(0, 0), QPoint(0, 0));
        QTest::mousePress(e.gridView(), which, {}, e.centreOf(2, 3));
        for (int col = 2; col < 8; ++col)
            QTest::mouseMove(e.gridView(), e.centreOf(col, 3));
        QTest::mouseRelease(e.gridView(), which, {}, e.centreOf(7, 3));
        QVERIFY(!Painting);
        QVERIFY(!e.form.pbUndo->isEnabled());
        // The cursor stays where it was, and typing goes there.
        QCOMPARE(e.cursor(), QPoint(0, 0));
        e.type("z");
        QCOMPARE(Picture[0][0], Cell(9, 11, 'z'));
        for (int col = 2; col < 8; ++col)
            QCOMPARE(Picture[col][3], TCharCell{});
    }

    void startNew() {
        Editor e;
        e.clickCell(1, 1);
        e.type("x");
        e.form.dfNome->setText(QStringLiteral("art.txt"));
        e.chooseColors(14, 4);
        QVERIFY(e.form.pbUndo->isEnabled());
        QTest::mouseClick(e.form.pbNew, Qt::LeftButton);
        // New fills the whole picture with blanks in the chosen colours rather than the default
        // black on white.
        for (int col = 0; col < PictureCols; ++col)
            for (int row = 0; row < PictureRows; ++row)
                QCOMPARE(Picture[col][row], Cell(14, 4, ' '));
        // The place of the hidden cursor, far outside the 80 by 50 picture, so that typing reaches
        // no cell.
        QCOMPARE(e.cursor(), QPoint(200, 100));
        QVERIFY(!e.form.pbUndo->isEnabled());
        QCOMPARE(e.form.dfNome->text(), QString());
        QCOMPARE(e.shownPixel(30, 20, 4, 8), QRgb(Palette[4]));
    }

    void hideCursor() {
        Editor e;
        e.clickCell(6, 6);
        QCOMPARE(e.cursor(), QPoint(6, 6));
        QTest::mouseClick(e.form.pbHideCaret, Qt::LeftButton);
        QCOMPARE(e.cursor(), QPoint(200, 100));
        QCOMPARE(e.form.dg1->anchorCell(), QPoint(200, 100));
        // Typing now lands nowhere.
        const TCellPicture before = Picture;
        // The click on the button may have moved the focus. With the grid focused again, it is the
        // cursor's place that keeps the letters out of the picture.
        e.form.dg1->setFocus();
        e.type("abc");
        QVERIFY(Picture == before);
    }

    // The chooser takes no focus: typing goes on where it was.
    void choosingAColourKeepsTheCursor() {
        Editor e;
        e.clickCell(3, 3);
        e.type("a");
        QTest::mouseClick(e.form.cg1, Qt::MiddleButton, {}, e.form.cg1->swatchRect(5).center());
        QCOMPARE(e.form.cg1->BackgroundIndex(), 5);
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.form.dg1));
        e.type("b");
        // The middle button changed the background alone, so the foreground is still 0.
        QCOMPARE(Picture[4][3], Cell(0, 5, 'b'));
    }

    // With Grid on, each cell leaves its right and bottom pixel lines to the
    // grid's own colour: a lattice over the picture.
    void gridLattice() {
        Editor e;
        e.chooseColors(0, 4);
        QTest::mouseClick(e.form.pbNew, Qt::LeftButton);
        QCOMPARE(e.shownPixel(10, 10, 7, 15), QRgb(Palette[4]));
        Grid = true;
        // Grid is a plain setting, so changing it repaints nothing by itself.
        e.form.dg1->invalidateGrid();
        QCOMPARE(e.shownPixel(10, 10, 6, 14), QRgb(Palette[4]));
        QCOMPARE(e.shownPixel(10, 10, 7, 5), QRgb(0xFFFFFF));
        QCOMPARE(e.shownPixel(10, 10, 3, 15), QRgb(0xFFFFFF));
    }

    // The lattice takes no pixel of any character.
    void gridShowsWholeGlyphs() {
        Editor e;
        FillWithEveryCharacter(*e.form.dg1);
        Grid = true;
        e.form.dg1->invalidateGrid();
        // Grabbed before Grid is turned off again, since this image must have the lattice in it
        // when CutByLattice examines it.
        const QImage shown = e.gridView()->grab().toImage();
        Grid = false;
        QCOMPARE(CutByLattice(*e.form.dg1, shown), QString());
    }
};

QTEST_MAIN(EditingTest)
#include "EditingTest.moc"
