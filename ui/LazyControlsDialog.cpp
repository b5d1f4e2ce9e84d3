/*
 * Puts off building a dialog's controls until they are first needed.
 */
#include "ui/LazyControlsDialog.h"

namespace vellaro {

void LazyControlsDialog::ensureControls() {
    if (made_)
        return;
    // Set first, so that a nested call cannot build them twice.
    made_ = true;
    createControls();
}

void LazyControlsDialog::setVisible(bool visible) {
    if (visible)
        ensureControls();
    QDialog::setVisible(visible);
}

} // namespace vellaro
