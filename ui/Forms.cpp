#include "ui/Forms.h"

#include "platform/FileSizeSignal.h"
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
    // Past a file-size limit a save then fails with its message, and the
    // picture and the settings in memory survive.
    IgnoreFileSizeSignal();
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
