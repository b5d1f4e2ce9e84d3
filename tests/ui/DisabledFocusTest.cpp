#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "settings/Settings.h"
#include "ui/Forms.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

// Shows window (one of the three) and makes it the active one.
bool activate(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

// A control that is disabled while it has the focus gives the focus to its
// window, never to the next control, so keys typed then go nowhere.
class DisabledFocusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitApplication(); }

    // Undo disables itself: the keys typed afterwards leave the delay field,
    // and so the next Play, alone.
    void typingAfterUndo() {
        MainWindow w;
        TfrmPrincipal& form = w.start();
        QVERIFY(activate(form));
        w.clickCell(3, 3);
        QVERIFY(form.pbUndo->isEnabled());
        QTest::mouseClick(form.pbUndo, Qt::LeftButton);
        QVERIFY(!form.pbUndo->isEnabled());
        QCOMPARE(QApplication::focusWidget(), &form);
        const TCellPicture before = Picture;
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25"));
        QCOMPARE(form.dfDelay->text(), QStringLiteral("1000"));
        QCOMPARE(Delay, "1000");
        QVERIFY(Picture == before);
        // Tab goes on from the window into its controls.
        QTest::keyClick(&form, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != &form);
    }

    // Every control of the three windows that can take the focus.
    void everyControl_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        MainWindow w;
        w.start();
        dlgSetup->ensureControls();
        dlgSelection->ensureControls();
        for (QWidget* window :
             {static_cast<QWidget*>(w.form.get()), static_cast<QWidget*>(dlgSetup),
              static_cast<QWidget*>(dlgSelection)}) {
            for (QWidget* control : window->findChildren<QWidget*>()) {
                if (control->window() != window || control->focusPolicy() == Qt::NoFocus ||
                    control->objectName().isEmpty())
                    continue;
                QTest::addRow("%s %s", qPrintable(window->objectName()),
                              qPrintable(control->objectName()))
                    << window->objectName() << control->objectName();
            }
        }
    }
    void everyControl() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        MainWindow w;
        w.start();
        QWidget* shown = window == QLatin1String("frmPrincipal") ? w.form.get()
                         : window == QLatin1String("dlgSetup")   ? static_cast<QWidget*>(dlgSetup)
                                                                 : dlgSelection;
        QVERIFY(activate(*shown));
        auto* focused = shown->findChild<QWidget*>(control);
        QVERIFY(focused);
        focused->setEnabled(true);
        focused->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), focused);
        focused->setEnabled(false);
        QCOMPARE(QApplication::focusWidget(), shown);
        shown->hide();
    }
};

QTEST_MAIN(DisabledFocusTest)
#include "DisabledFocusTest.moc"
