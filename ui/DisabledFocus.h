#pragma once

class QWidget;

namespace vellaro {

// A control that is disabled while it has the focus hands it to its window,
// as on Windows, so that keys typed then go nowhere until the user picks a
// control; Qt would hand it to the next control in tab order.
// For a window's focusNextPrevChild, where Qt asks for that next control:
// when the window's focus control is disabled, gives the focus to the window
// itself and returns true; otherwise returns false and changes nothing.
bool FocusWindowInsteadOfDisabled(QWidget& window);

} // namespace vellaro
