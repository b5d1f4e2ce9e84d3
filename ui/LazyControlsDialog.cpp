/*
 * Makes the controls in setVisible, ahead of the showEvent it leads to, so FormShow finds them
 * there.
 */
#include "ui/LazyControlsDialog.h"

#include "ui/DisabledFocus.h"
#include "widgets/DefaultErrorHandler.h"

namespace vellaro {

void LazyControlsDialog::ensureControls() {
    if (made_)
        return;
    // Set first, so a nested call makes nothing twice; a createControls that throws is not run
    // again.
    made_ = true;
    createControls();
}

void LazyControlsDialog::setVisible(bool visible) {
    if (visible)
        ensureControls();
    QDialog::setVisible(visible);
}

void LazyControlsDialog::showEvent(QShowEvent* event) {
    RunGuarded([this] { FormShow(); });
    QDialog::showEvent(event);
}

bool LazyControlsDialog::focusNextPrevChild(bool next) {
    return FocusWindowInsteadOfDisabled(*this) || QDialog::focusNextPrevChild(next);
}

} // namespace vellaro
