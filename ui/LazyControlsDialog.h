#pragma once

#include <QDialog>

namespace vellaro {

// The program's dialogs. Each makes its controls when it is first shown, not
// when it is made: a dialog the program makes at start-up then costs nothing
// of the start-up's fonts, images and widgets until the user opens it. Each
// runs FormShow whenever it is shown, and a control disabled while focused
// gives the focus to the dialog.
class LazyControlsDialog : public QDialog {
    Q_OBJECT

public:
    using QDialog::QDialog;

    // Each time the dialog is shown, with its controls made, before Qt shows
    // it; what it raises goes to the default error handler.
    virtual void FormShow() = 0;

    // Makes the controls, unless they exist already. Showing the dialog makes
    // them first; until then the subclass's control pointers are null.
    void ensureControls();

    // Makes the controls before Qt shows the dialog, so that they are shown
    // and focused with it as if they had always been there.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;

    // Makes the controls and connects them; called once.
    virtual void createControls() = 0;

private:
    bool made_ = false;
};

} // namespace vellaro
