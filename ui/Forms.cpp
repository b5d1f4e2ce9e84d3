#include "ui/Forms.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/unit3.h"
#include "widgets/Application.h"
#include "widgets/MessageBoxes.h"

namespace vellaro {

void InitApplication() {
    Application.Title = "Vellaro";
    Application.HelpFile = "vellro.hlp";
    static MessageBoxes boxes;
    SetMessageHandler(&boxes);
}

void CreateForms() {
    frmPrincipal = new TfrmPrincipal;
    dlgSetup = new TdlgSetup(frmPrincipal);
    dlgSelection = new TdlgSelection(frmPrincipal);
}

void DestroyForms() {
    delete dlgSelection;
    dlgSelection = nullptr;
    delete dlgSetup;
    dlgSetup = nullptr;
    delete frmPrincipal;
}

} // namespace vellaro
