/*
 * Checks the main window as it stands right after creation: its size, flags and captions, the
 * place and class of the controls, the Tab order, the fonts, and the creation and destruction of
 * the program's own windows. Two tables hold the expected layout; one test looks up the controls
 * by object name, another compares the names that focus passes through. Most tests start a window
 * through the fixture, while the last uses the fixture just for its directory and boxes and lets
 * CreateForms build the windows. A control moved, renamed or added in the form has to be changed
 * in the tables too.
 */
#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>

#include "MainWindowFixture.h"
#include "ui/Forms.h"
#include "ui/Unit2.h"
#include "ui/unit3.h"
#include "widgets/Application.h"
#include "widgets/ColorChooser.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

struct Control {
    const char* name;
    // Compared through inherits(), so a class in a namespace needs its qualified name, and a base
    // class such as QLabel also matches.
    const char* kind; // the Qt class it is or derives from
    // Position in the window's coordinates, then width and height: dg1 starts at x 128 and is 381
    // wide, so it ends before x 509, left of the buttons at 516.
    QRect geometry;
    const char* caption; // nullptr for controls without a text
};

// The main window's controls in tab order (the label last: it takes no focus).
const Control controls[] = {
    {"pnTitulo", "QLabel", {8, 8, 605, 33}, nullptr},
    {"pbExit", "QPushButton", {516, 424, 97, 29}, "Exit"},
    {"pbGrava", "QPushButton", {8, 400, 113, 29}, "Save As..."},
    {"dg1", "vellaro::CellGrid", {128, 48, 381, 405}, nullptr},
    {"dfNome", "QLineEdit", {8, 432, 113, 21}, "*.*"},
    {"lbDirs", "vellaro::DirectoryList", {8, 68, 113, 117}, nullptr},
    {"cmbDrives", "vellaro::DriveBox", {8, 48, 113, 19}, nullptr},
    {"lbArqs", "vellaro::FileList", {8, 188, 113, 209}, nullptr},
    {"cg1", "vellaro::ColorChooser", {517, 146, 96, 176}, nullptr},
    {"pbConfig", "QPushButton", {516, 392, 97, 29}, "Setup"},
    {"pbHideCaret", "QPushButton", {516, 48, 97, 29}, "Hide Cursor"},
    {"pbNew", "QPushButton", {516, 112, 97, 29}, "Start New"},
    {"pbPlay", "QPushButton", {516, 360, 97, 29}, "Play !"},
    {"pbUndo", "QPushButton", {516, 80, 97, 29}, "Undo"},
    {"dfDelay", "QLineEdit", {563, 336, 49, 21}, "1000"},
    {"bgDelay", "QLabel", {520, 340, 45, 13}, "Delay:"},
};

// The controls that Tab visits, in order.
const char* const tabOrder[] = {"pbExit",    "pbGrava", "dg1",      "dfNome",      "lbDirs",
                                "cmbDrives", "lbArqs",  "pbConfig", "pbHideCaret", "pbNew",
                                "pbPlay",    "pbUndo",  "dfDelay"};

// Buttons, labels and line edits share no base class with a text, so each cast is tried in turn;
// any other widget gives a null string.
QString textOf(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    return {};
}

} // namespace

class MainWindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test makes a window.
    void initTestCase() { InitApplication(); }

    void window() {
        MainWindow w;
        TfrmPrincipal& form = w.start();
        QCOMPARE(form.windowTitle(), QStringLiteral("Vellaro 1.2"));
        QCOMPARE(form.size(), QSize(620, 460));
        // Minimum and maximum equal to the size mean that the user can't resize the window.
        QCOMPARE(form.minimumSize(), QSize(620, 460));
        QCOMPARE(form.maximumSize(), QSize(620, 460));
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(QString::fromUtf8(ProductTitle).startsWith(QStringLiteral("Vellaro 1.2")));
        QCOMPARE(form.pnTitulo->text(), QString::fromUtf8(ProductTitle));
    }

    void controlsInPlace() {
        MainWindow w;
        TfrmPrincipal& form = w.start();
        for (const Control& control : controls) {
            auto* widget = form.findChild<QWidget*>(QLatin1String(control.name));
            // A failed check returns from the test, so a missing control stops here before the
            // pointer is used below.
            QVERIFY2(widget, control.name);
            QVERIFY2(widget->parentWidget() == &form, control.name);
            QVERIFY2(widget->inherits(control.kind), control.name);
            QCOMPARE(widget->geometry(), control.geometry);
            // A null caption skips the comparison. The title label has one too, though it does
            // have a text: window() compares that with ProductTitle.
            if (control.caption)
                QCOMPARE(textOf(widget), QString::fromLatin1(control.caption));
        }
        QCOMPARE(form.cg1->focusPolicy(), Qt::NoFocus);
        QCOMPARE(form.pnTitulo->focusPolicy(), Qt::NoFocus);
        QCOMPARE(form.cg1->BackgroundIndex(), 15);
        // At 8 by 16 pixels a cell, the whole picture takes 640 by 800, more than dg1's 381 by
        // 405, so just a part of it is in view.
        QCOMPARE(form.dg1->colCount(), 80);
        QCOMPARE(form.dg1->rowCount(), 50);
        QCOMPARE(form.dg1->viewport()->cursor().shape(), Qt::CrossCursor);
    }

    // The window opens with the focus on the first control of the tab order
    // that takes it, and Tab walks the order.
    void tabOrderFromExit() {
        MainWindow w;
        TfrmPrincipal& form = w.start();
        // No widget has the application's focus until the window is active, so the focus checks
        // must wait for that.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.pbExit);
        // Disabled at start-up, and then skipped.
        form.pbUndo->setEnabled(true);
        QStringList visited;
        // The name is noted before Tab is pressed, so the first entry is the control focused at
        // opening. Thirteen names take thirteen Tabs, and the last one goes from dfDelay round to
        // pbExit, as checked at the end.
        for (std::size_t i = 0; i < std::size(tabOrder); ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QStringList expected;
        for (const char* name : tabOrder)
            expected << QLatin1String(name);
        QCOMPARE(visited, expected);
        QCOMPARE(QApplication::focusWidget(), form.pbExit);
    }

    void fonts() {
        MainWindow w;
        TfrmPrincipal& form = w.start();
        // QFontInfo describes the font really used, not the one requested, so the result also
        // depends on the fonts installed.
        const QFontInfo formFont(form.font());
        QVERIFY(formFont.bold());
        QCOMPARE(formFont.pixelSize(), 11);
        QVERIFY(!formFont.fixedPitch());
        // The button's own font is read, to show that the window's size reaches its children.
        QCOMPARE(QFontInfo(form.pbExit->font()).pixelSize(), 11);

        const QFontInfo title(form.pnTitulo->font());
        QVERIFY(title.italic());
        QCOMPARE(title.pixelSize(), 19);
    }

    // The program entry's windows: the main window first, then the two
    // dialogs, which stay hidden until their commands show them.
    void createdForms() {
        // Not started, so its form stays null; it provides the temporary directory, the answered
        // boxes and the restoring of globals.
        MainWindow w;
        CreateForms();
        QVERIFY(frmPrincipal);
        QVERIFY(dlgSetup && dlgSelection);
        QCOMPARE(dlgSetup->windowTitle(), QStringLiteral("Setup & About"));
        QCOMPARE(dlgSetup->size(), QSize(344, 360));
        QCOMPARE(dlgSelection->windowTitle(), QStringLiteral("Rectangle Selection"));
        QCOMPARE(dlgSelection->size(), QSize(513, 443));
        QVERIFY(!dlgSetup->isVisible() && !dlgSelection->isVisible());
        QCOMPARE(Application.Title, std::string("Vellaro"));
        QCOMPARE(Application.HelpFile, std::string("vellro.hlp"));
        // The pointers must be null afterwards, and the settings file must exist while w still
        // holds the directory.
        DestroyForms();
        QVERIFY(!frmPrincipal && !dlgSetup && !dlgSelection);
        QVERIFY(std::filesystem::exists(w.dir.file("VELLRO.INI")));
        // Checked last, so that it covers creating and destroying the windows alike.
        QVERIFY(w.boxes.shown.empty());
    }
};

// Supplies main() with a QApplication, which the widgets need; the moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(MainWindowLayoutTest)
#include "MainWindowLayoutTest.moc"
