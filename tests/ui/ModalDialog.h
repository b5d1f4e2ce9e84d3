#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>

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

} // namespace vellaro::test
