#pragma once

#include "settings/SetupValues.h"
#include "ui/LazyControlsDialog.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vellaro {

class FileNameEdit;

// The setup dialog, which is also the about box. Created once at start-up,
// shown modally by "Setup". It shows the values it is given and hands back
// what the user set; the caller stores them. Its controls are made when it is
// first shown (or asked for its values), not at start-up: their narrowed
// fonts and icons load font engines and images the main window does not need.
class TdlgSetup : public LazyControlsDialog {
    Q_OBJECT

public:
    explicit TdlgSetup(QWidget* parent = nullptr);
    ~TdlgSetup() override;

    // What the controls show the next time the dialog is shown.
    void setValues(const SetupValues& values);

    // What the controls hold: after OK, the user's choice (InitialDir an
    // existing directory, absolute).
    SetupValues values();

    // Each time the dialog is shown: the controls show the values given.
    void FormShow() override;

    // OK: refuses a directory that does not exist, keeping the dialog open
    // with the field focused; otherwise makes a relative directory absolute
    // (it names one below the browser's directory now) and closes the dialog
    // with OK.
    void pbok2Click();

    // The controls, by tab order; each one's objectName is its name here.
    QFrame* Panel1 = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* dgInitialDir = nullptr;
    FileNameEdit* dfInitialDir = nullptr;
    QLabel* dgDDEName = nullptr;
    QLineEdit* dfDDE = nullptr;
    QCheckBox* cbGrid = nullptr;
    QCheckBox* cbSmart = nullptr;
    QCheckBox* cbOverwrite = nullptr;
    QPushButton* pbOK = nullptr;
    QPushButton* pbCancela = nullptr;

protected:
    void createControls() override;

private:
    SetupValues shown_;
};

extern TdlgSetup* dlgSetup;

// The line under the product name in the setup dialog.
extern const char* const CreditLine;

} // namespace vellaro
