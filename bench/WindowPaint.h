#pragma once

class QWidget;

namespace vellaro::bench {

// Runs the event loop until widget has received a paint event (at most five
// seconds), as a user would first see what changed. Shows it first when
// show is set.
void WaitForPaint(QWidget& widget, bool show = false);

} // namespace vellaro::bench
