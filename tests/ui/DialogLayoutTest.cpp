/*
 * Holds the setup and selection dialogs to tables that give each listed control's class, parent,
 * geometry and caption. Each test starts a main window, shows its dialog, checks the title and
 * size, and passes the table to checkControls, which finds the live controls by object name.
 * Checks of fonts, icons and other details follow, and checkTabOrder comes last because it moves
 * the focus and hides the dialog again. The tables are constants, so the tests share no
 * expectations that change.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "MainWindowFixture.h"
#include "ui/Forms.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

struct Control {
    const char* name;
    const char* kind;   // the Qt class it is or derives from
    const char* parent; // the dialog or the panel holding it
    // Relative to the parent, as QWidget::geometry() gives it: ProductName at (76, 16) in Panel1,
    // itself at (8, 8), lies at (84, 24) in the dialog.
    QRect geometry;
    const char* caption; // nullptr for controls without a text
};

const Control setupControls[] = {
    {"Panel1", "QFrame", "dlgSetup", {8, 8, 329, 69}, nullptr},
    {"ProductName", "QLabel", "Panel1", {76, 16, 177, 13}, "Vellaro 1.2"},
    {"Version", "QLabel", "Panel1", {83, 36, 163, 13}, CreditLine},
    {"Image2", "QLabel", "Panel1", {20, 19, 33, 32}, nullptr},
    {"Image1", "QLabel", "Panel1", {276, 19, 33, 32}, nullptr},
    {"Panel2", "QFrame", "dlgSetup", {8, 149, 329, 168}, nullptr},
    {"dgInitialDir", "QLabel", "Panel2", {12, 80, 93, 16}, "Initial Directory:"},
    {"dfInitialDir", "QLineEdit", "Panel2", {112, 76, 201, 21}, nullptr},
    {"dgDDEName", "QLabel", "Panel2", {12, 108, 97, 16}, "DDE Srv. Name:"},
    {"dfDDE", "QLineEdit", "Panel2", {112, 104, 201, 21}, nullptr},
    {"cbGrid", "QCheckBox", "Panel2", {12, 136, 53, 16}, "Grid"},
    {"cbSmart", "QCheckBox", "Panel2", {72, 136, 81, 16}, "Smart Sel"},
    {"cbOverwrite", "QCheckBox", "Panel2", {161, 136, 157, 16}, "Alert before overwriting"},
    {"pbOK", "QPushButton", "dlgSetup", {179, 325, 89, 29}, "OK"},
    {"pbCancela", "QPushButton", "dlgSetup", {75, 325, 89, 29}, "Cancel"},
};
// Not the order of the table above: cbGrid and cbOverwrite come before dfDDE. Each name stands
// here once, as checkTabOrder adds the return to the first itself.
const char* const setupTabOrder[] = {"dfInitialDir", "cbGrid", "cbOverwrite", "dfDDE",
                                     "cbSmart",      "pbOK",   "pbCancela"};

const Control selectionControls[] = {
    {"bgPlease",
     "QLabel",
     "dlgSelection",
     {13, 7, 252, 18},
     "Please select the area of the picture:"},
    {"pbOk", "QPushButton", "dlgSelection", {262, 408, 93, 27}, "OK"},
    {"pbCancel", "QPushButton", "dlgSelection", {158, 408, 93, 27}, "Cancel"},
    {"dg2", "vellaro::CellGrid", "dlgSelection", {9, 26, 496, 371}, nullptr},
};
const char* const selectionTabOrder[] = {"pbOk", "pbCancel", "dg2"};

// Push buttons and check boxes both answer as QAbstractButton. Any other widget gives a null
// string, so a caption in the table for such a control fails the comparison.
QString textOf(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    return {};
}

void checkControls(QDialog& dialog, const Control* begin, const Control* end) {
    for (const Control* control = begin; control != end; ++control) {
        // The search goes down through the panels too, so a control is found wherever it sits; the
        // parent check below is what ties it to the right panel.
        auto* widget = dialog.findChild<QWidget*>(QLatin1String(control->name));
        QVERIFY2(widget, control->name);
        QCOMPARE(widget->parentWidget()->objectName(), QLatin1String(control->parent));
        // Accepts derived classes as well. The name must be the one moc records, with its
        // namespace, as in vellaro::CellGrid.
        QVERIFY2(widget->inherits(control->kind), control->name);
        QCOMPARE(widget->geometry(), control->geometry);
        if (control->caption)
            QCOMPARE(textOf(widget), QString::fromLatin1(control->caption));
        // Every text shows whole at the control's width.
        if (auto* label = qobject_cast<QLabel*>(widget); label && control->caption)
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <=
                         label->contentsRect().width(),
                     control->name);
        // A check box shares its width with the indicator and the gap after it. If those took 19
        // pixels, cbGrid with its 53 would have 34 left for its text.
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            const int indicator =
                box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
            QVERIFY2(QFontMetrics(box->font()).horizontalAdvance(box->text()) <=
                         box->width() - indicator,
                     control->name);
        }
    }
}

// Tab walks the focus chain of a shown dialog in this order, and round.
template <std::size_t N> void checkTabOrder(QDialog& dialog, const char* const (&order)[N]) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Without an active window the focus widget may be null, and the loop below uses it at once.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.findChild<QWidget*>(QLatin1String(order[0]))->setFocus(Qt::TabFocusReason);
    QStringList visited;
    // One step more than there are names, to see the chain close: the three of the selection
    // dialog give pbOk, pbCancel, dg2, pbOk.
    for (std::size_t i = 0; i <= N; ++i) {
        visited << QApplication::focusWidget()->objectName();
        // Sent to whichever widget has the focus, so a control that kept Tab for itself, as a grid
        // might, would show up twice in visited.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList expected;
    for (const char* name : order)
        expected << QLatin1String(name);
    expected << QLatin1String(order[0]);
    QCOMPARE(visited, expected);
    dialog.hide();
}

} // namespace

class DialogLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitApplication(); }

    void setupDialog() {
        MainWindow w;
        w.start();
        TdlgSetup& dialog = *dlgSetup;
        // As the user sees it: the controls are made when it is first shown.
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Setup & About"));
        QCOMPARE(dialog.size(), QSize(344, 360));
        checkControls(dialog, std::begin(setupControls), std::end(setupControls));
        QVERIFY(dialog.pbOK->isDefault());
        QVERIFY(dialog.pbCancela->icon().isNull());
        for (QLabel* image : {dialog.Image1, dialog.Image2})
            QCOMPARE(image->pixmap().size(), QSize(32, 32));
        for (QLabel* line : {dialog.ProductName, dialog.Version}) {
            QVERIFY(QFontInfo(line->font()).bold());
            // QFontInfo tells the size of the font really used, where QFont would only repeat the
            // one asked for.
            QCOMPARE(QFontInfo(line->font()).pixelSize(), 12);
            QCOMPARE(line->alignment(), Qt::AlignCenter);
        }
        QVERIFY(QFontInfo(dialog.font()).bold());
        QCOMPARE(QFontInfo(dialog.font()).pixelSize(), 11);
        checkTabOrder(dialog, setupTabOrder);
    }

    void selectionDialog() {
        MainWindow w;
        w.start();
        TdlgSelection& dialog = *dlgSelection;
        // As the user sees it: the controls are made when it is first shown.
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Rectangle Selection"));
        QCOMPARE(dialog.size(), QSize(513, 443));
        checkControls(dialog, std::begin(selectionControls), std::end(selectionControls));
        QVERIFY(dialog.pbOk->isDefault());
        QVERIFY(!dialog.pbOk->icon().isNull());
        QVERIFY(!dialog.pbCancel->icon().isNull());
        QCOMPARE(dialog.dg2->colCount(), 80);
        QCOMPARE(dialog.dg2->rowCount(), 50);
        // The viewport is the part of the grid that the mouse moves over, so the cursor shape is
        // looked up there.
        QCOMPARE(dialog.dg2->viewport()->cursor().shape(), Qt::CrossCursor);
        QVERIFY(QFontInfo(dialog.font()).bold());
        checkTabOrder(dialog, selectionTabOrder);
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(DialogLayoutTest)
#include "DialogLayoutTest.moc"
