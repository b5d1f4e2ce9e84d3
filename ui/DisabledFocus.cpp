/*
 * Decides by the focus widget's enabled state whether a window takes the focus itself.
 */
#include "ui/DisabledFocus.h"

#include <QWidget>

namespace vellaro {

bool FocusWindowInsteadOfDisabled(QWidget& window) {
    QWidget* focused = window.focusWidget();
    if (!focused || focused == &window || focused->isEnabled())
        return false;
    window.setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace vellaro
