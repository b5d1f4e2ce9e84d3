#include "ui/Unit2.h"

#include "ui/DialogFrame.h"

namespace vellaro {

TdlgSetup* dlgSetup = nullptr;

TdlgSetup::TdlgSetup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgSetup"));
    setWindowTitle(QStringLiteral("Setup & About"));
    SetUpDialogFrame(*this, 344, 360);
}

} // namespace vellaro
