#pragma once

#include <QDialog>

namespace vellaro {

// A dialog that makes its controls when it is first shown, not when it is
// made: a dialog the program makes at start-up then costs nothing of the
// start-up's fonts, images and widgets until the user opens it.
class LazyControlsDialog : public QDialog {
    Q_OBJECT

public:
    using QDialog::QDialog;

    // Makes the controls, unless they exist already. Showing the dialog makes
    // them first; until then the subclass's control pointers are null.
    void ensureControls();

    // Makes the controls before Qt shows the dialog, so that they are shown
    // and focused with it as if they had always been there.
    void setVisible(bool visible) override;

protected:
    // Makes the controls and connects them; called once.
    virtual void createControls() = 0;

private:
    bool made_ = false;
};

} // namespace vellaro
