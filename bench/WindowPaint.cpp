/*
 * Runs the event loop by hand until an event filter has seen the widget painted or five seconds
 * have passed; the caller is not told which.
 */
#include "WindowPaint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

namespace vellaro::bench {

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

void WaitForPaint(QWidget& widget, bool show) {
    PaintCounter counter;
    // Installed before show, so that a paint delivered during show itself is counted too.
    widget.installEventFilter(&counter);
    if (show)
        widget.show();
    QElapsedTimer timer;
    timer.start();
    while (counter.paints == 0 && timer.elapsed() < 5000)
        QCoreApplication::processEvents();
    widget.removeEventFilter(&counter);
}

} // namespace vellaro::bench
