#include "ui/unit3.h"

#include "ui/DialogFrame.h"

namespace vellaro {

TdlgSelection* dlgSelection = nullptr;

TdlgSelection::TdlgSelection(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgSelection"));
    setWindowTitle(QStringLiteral("Rectangle Selection"));
    SetUpDialogFrame(*this, 513, 443);
}

} // namespace vellaro
