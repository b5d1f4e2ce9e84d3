/*
 * Clicks and drags on a ColorChooser and checks which of its 16 swatches become foreground and
 * background, and how these are marked. Chooser shows the widget at a size that divides evenly
 * into two columns and eight rows, so swatch positions can be stated exactly. The tests aim at the
 * centres that swatchRect() yields, or at points outside the widget, and read the result back
 * through the two index getters.
 */
#include "widgets/ColorChooser.h"

#include <QTest>

using namespace vellaro;

namespace {

struct Chooser {
    // 96 / 2 gives swatches 48 pixels wide and 176 / 8 makes them 22 high; the rectangles expected
    // below rest on this size.
    Chooser() {
        chooser.resize(96, 176);
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    }
    QPoint centreOf(int index) const { return chooser.swatchRect(index).center(); }
    ColorChooser chooser;
};

} // namespace

Q_DECLARE_METATYPE(Qt::MouseButton)

class ColorChooserTest : public QObject {
    Q_OBJECT

private slots:
    void startsBlackOnWhite() {
        Chooser c;
        QCOMPARE(c.chooser.ForegroundIndex(), 0);
        QCOMPARE(c.chooser.BackgroundIndex(), 15);
        // A click on a colour must not take the keyboard focus from the widget that has it.
        QCOMPARE(c.chooser.focusPolicy(), Qt::NoFocus);
    }

    // Swatch r, c has index r * 2 + c: the even indices on the left.
    void swatchesByRowAndColumn() {
        Chooser c;
        QCOMPARE(c.chooser.swatchRect(0), QRect(0, 0, 48, 22));
        QCOMPARE(c.chooser.swatchRect(1), QRect(48, 0, 48, 22));
        // Index 14 is row 7, column 0, so its top is 7 * 22 = 154. Index 9 is row 4, column 1,
        // which puts it at 48, 88.
        QCOMPARE(c.chooser.swatchRect(14), QRect(0, 154, 48, 22));
        QCOMPARE(c.chooser.swatchRect(9), QRect(48, 88, 48, 22));
    }

    void buttons_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("foreground");
        QTest::addColumn<int>("background");
        // The left button sets the foreground and the other two the background; the colour not
        // chosen keeps its starting value, 0 or 15.
        QTest::newRow("left") << Qt::LeftButton << 9 << 15;
        QTest::newRow("right") << Qt::RightButton << 0 << 9;
        QTest::newRow("middle") << Qt::MiddleButton << 0 << 9;
    }

    void buttons() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, foreground);
        QFETCH(int, background);
        Chooser c;
        QTest::mouseClick(&c.chooser, button, {}, c.centreOf(9));
        QCOMPARE(c.chooser.ForegroundIndex(), foreground);
        QCOMPARE(c.chooser.BackgroundIndex(), background);
    }

    // While held, the swatch under the pointer is chosen; beyond an edge the
    // pointer counts as being at that edge.
    void dragFollowsThePointer() {
        Chooser c;
        QTest::mousePress(&c.chooser, Qt::RightButton, {}, c.centreOf(2));
        QCOMPARE(c.chooser.BackgroundIndex(), 2);
        QTest::mouseMove(&c.chooser, c.centreOf(7));
        QCOMPARE(c.chooser.BackgroundIndex(), 7);
        // Right of and above the widget: the column is held at 1 and the row at 0, so the index is
        // 0 * 2 + 1 = 1. The next point, left and below, gives row 7, column 0, which is 14.
        QTest::mouseMove(&c.chooser, QPoint(500, -40));
        QCOMPARE(c.chooser.BackgroundIndex(), 1);
        QTest::mouseMove(&c.chooser, QPoint(-30, 1000));
        QCOMPARE(c.chooser.BackgroundIndex(), 14);
        QTest::mouseRelease(&c.chooser, Qt::RightButton, {}, QPoint(-30, 1000));
        // The release has ended the drag, so passing over swatch 5 must leave 14 chosen.
        QTest::mouseMove(&c.chooser, c.centreOf(5));
        QCOMPARE(c.chooser.BackgroundIndex(), 14);
        QCOMPARE(c.chooser.ForegroundIndex(), 0);
    }

    // A second press quick after a click reaches the chooser as a double
    // click: it chooses, and a drag from it follows the pointer.
    void quickSecondPress() {
        Chooser c;
        QTest::mouseClick(&c.chooser, Qt::RightButton, {}, c.centreOf(2));
        // Puts the background back, since the first click already chose 2 and the double click's
        // own choice would not show otherwise.
        c.chooser.setBackgroundIndex(15);
        QTest::mouseDClick(&c.chooser, Qt::RightButton, {}, c.centreOf(2));
        QCOMPARE(c.chooser.BackgroundIndex(), 2);
        QTest::mouseMove(&c.chooser, c.centreOf(7));
        QCOMPARE(c.chooser.BackgroundIndex(), 7);
        QTest::mouseRelease(&c.chooser, Qt::RightButton, {}, c.centreOf(7));
        QCOMPARE(c.chooser.ForegroundIndex(), 0);
    }

    void marks() {
        Chooser c;
        QCOMPARE(c.chooser.markOf(0), QStringLiteral("FG"));
        QCOMPARE(c.chooser.markOf(15), QStringLiteral("BG"));
        QCOMPARE(c.chooser.markOf(4), QString());
        const QImage before = c.chooser.grab().toImage();
        // Foreground and background now share swatch 15, which therefore gets the combined mark,
        // and swatch 0 loses its own.
        QTest::mouseClick(&c.chooser, Qt::LeftButton, {}, c.centreOf(15));
        QCOMPARE(c.chooser.markOf(15), QStringLiteral("FB"));
        QCOMPARE(c.chooser.markOf(0), QString());
        // The marks are drawn: the swatches that changed mark look different.
        const QImage after = c.chooser.grab().toImage();
        const QRect black = c.chooser.swatchRect(0);
        QVERIFY(before.copy(black) != after.copy(black));
        const QImage plain = after.copy(black);
        bool allBlack = true;
        // Leaves out a border two pixels wide, so only the inside of the swatch, where the mark
        // was, has to be plain black.
        for (int y = 2; y < plain.height() - 2; ++y)
            for (int x = 2; x < plain.width() - 2; ++x)
                allBlack = allBlack && plain.pixel(x, y) == qRgb(0, 0, 0);
        QVERIFY(allBlack);
    }
};

QTEST_MAIN(ColorChooserTest)
#include "ColorChooserTest.moc"
