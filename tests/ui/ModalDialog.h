#pragma once

#include <functional>

#include <QAbstractButton>
#include <QDialog>
#include <QTest>
#include <QTimer>

namespace vellaro::test {

// Acts on a dialog once the code under test shows it modally: the action runs
// inside the dialog's own event loop and must close it. Stops waiting when
// it goes out of scope; shown tells whether the dialog appeared.
class WhenShown {
public:
    WhenShown(QDialog& dialog, std::function<void()> action)
        : dialog_(dialog), action_(std::move(action)) {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (!dialog_.isVisible())
                return;
            timer_.stop();
            shown = true;
            action_();
        });
        timer_.start(0);
    }
    WhenShown(const WhenShown&) = delete;
    WhenShown& operator=(const WhenShown&) = delete;

    bool shown = false;

private:
    QDialog& dialog_;
    std::function<void()> action_;
    QTimer timer_;
};

// The ways a user cancels a dialog, as the rows of a data table with one
// column, "how".
inline void AddCancelRows() {
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << "button";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close box") << "close";
}

// Cancels dialog as how names it: a click on its cancel button, Esc pressed
// in focused (a control of the dialog), or its close box. True when that
// closed it; otherwise it is rejected, so that the test goes on.
inline bool CancelDialog(QDialog& dialog, QAbstractButton* cancel, QWidget* focused,
                         const QString& how) {
    if (how == QLatin1String("button"))
        QTest::mouseClick(cancel, Qt::LeftButton);
    else if (how == QLatin1String("esc"))
        QTest::keyClick(focused, Qt::Key_Escape);
    else
        dialog.close();
    if (!dialog.isVisible())
        return true;
    dialog.reject();
    return false;
}

} // namespace vellaro::test
