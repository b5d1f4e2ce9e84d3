#pragma once

#include <cstdio>
#include <unistd.h>

#include <QEvent>
#include <QMetaObject>
#include <QObject>

namespace vellaro::bench {

// Watches a window; once its first paint is done (the window's own and its
// controls', which follow within the same event), writes "painted" to
// standard output and ends the process at once, as what comes after is not
// part of starting up.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs("painted\n", stdout);
                    std::fflush(stdout);
                    ::_exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace vellaro::bench
