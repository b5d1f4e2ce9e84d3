/*
 * Shows the program's settings for editing and checks them on OK, without storing them itself.
 * Values given to setValues wait in shown_ until FormShow copies them into the controls, and
 * values() reads the controls back. The caller therefore sets the values before showing the dialog
 * and reads them after it was accepted. Cancel leaves the edits in the controls, where the next
 * FormShow overwrites them.
 */
#include "ui/Unit2.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Version.h"
#include "platform/DirectoryEntries.h"
#include "platform/Messages.h"
#include "ui/Controls.h"
#include "ui/DialogFrame.h"
#include "ui/ProgramIcon.h"
#include "widgets/Cp1252Text.h"
#include "widgets/DefaultErrorHandler.h"
#include "widgets/browser/FileNameEdit.h"

namespace vellaro {

// The constructor does not set this pointer; the destructor clears it when it points to the dialog
// being destroyed.
TdlgSetup* dlgSetup = nullptr;
const char* const CreditLine = "by the Vellaro team";

namespace {

QFrame* panel(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* frame = Place<QFrame>(parent, name, left, top, width, height);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return frame;
}

// The about box's two centred lines.
QLabel* aboutLine(QWidget* parent, const char* name, const char* text, int left, int top, int width,
                  int height) {
    auto* label = PlaceText<QLabel>(parent, name, text, left, top, width, height);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    // In pixels, like the label around it: a 12 pixel font in a box 13 high.
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

// The label has a fixed size and does not scale its pixmap, so a larger image would be cut off.
QLabel* image(QWidget* parent, const char* name, const QPixmap& pixmap, int left, int top) {
    auto* label = Place<QLabel>(parent, name, left, top, 33, 32);
    label->setPixmap(pixmap);
    return label;
}

} // namespace

// Sets up just the frame. The control pointers stay null until createControls has run, so methods
// that use them call ensureControls first.
TdlgSetup::TdlgSetup(QWidget* parent) : LazyControlsDialog(parent) {
    setObjectName(QStringLiteral("dlgSetup"));
    setWindowTitle(QStringLiteral("Setup & About"));
    SetUpDialogFrame(*this, 344, 360);
}

TdlgSetup::~TdlgSetup() {
    // Destroying another instance must not clear a pointer to one that still exists.
    if (dlgSetup == this)
        dlgSetup = nullptr;
}

void TdlgSetup::createControls() {
    // Created in tab order, so that the focus chain follows it; inside a
    // panel, in the panel's own order.
    Panel1 = panel(this, "Panel1", 8, 8, 329, 69);
    ProductName = aboutLine(Panel1, "ProductName", "Vellaro " VELLARO_VERSION, 76, 16, 177, 13);
    Version = aboutLine(Panel1, "Version", CreditLine, 83, 36, 163, 13);
    Image2 = image(Panel1, "Image2", PaletteIcon(), 20, 19);
    Image1 = image(Panel1, "Image1", LettersIcon(), 276, 19);

    // Children are placed relative to their panel: dfInitialDir at (112, 76) in this one stands at
    // (120, 225) in the dialog.
    Panel2 = panel(this, "Panel2", 8, 149, 329, 168);
    dgInitialDir = PlaceText<QLabel>(Panel2, "dgInitialDir", "Initial Directory:", 12, 80, 93, 16);
    dfInitialDir = Place<FileNameEdit>(Panel2, "dfInitialDir", 112, 76, 201, 21);
    cbGrid = PlaceText<QCheckBox>(Panel2, "cbGrid", "Grid", 12, 136, 53, 16);
    cbOverwrite =
        PlaceText<QCheckBox>(Panel2, "cbOverwrite", "Alert before overwriting", 161, 136, 157, 16);
    dgDDEName = PlaceText<QLabel>(Panel2, "dgDDEName", "DDE Srv. Name:", 12, 108, 97, 16);
    dfDDE = Place<QLineEdit>(Panel2, "dfDDE", 112, 104, 201, 21);
    cbSmart = PlaceText<QCheckBox>(Panel2, "cbSmart", "Smart Sel", 72, 136, 81, 16);

    pbOK = PlaceText<QPushButton>(this, "pbOK", "OK", 179, 325, 89, 29);
    // Enter in one of the text fields then acts as OK.
    pbOK->setDefault(true);
    pbCancela = PlaceText<QPushButton>(this, "pbCancela", "Cancel", 75, 325, 89, 29);

    SetTabOrder({dfInitialDir, cbGrid, cbOverwrite, dfDDE, cbSmart, pbOK, pbCancela});

    // Done after the texts, fonts and sizes are set, since the fit depends on them.
    for (QLabel* label : {ProductName, Version, dgInitialDir, dgDDEName})
        FitText(*label);
    for (QCheckBox* box : {cbGrid, cbSmart, cbOverwrite})
        FitText(*box);

    connect(pbOK, &QPushButton::clicked, this, Guarded(this, &TdlgSetup::pbok2Click));
    connect(pbCancela, &QPushButton::clicked, this, &QDialog::reject);
}

// A dialog already on screen does not change; the values appear at the next FormShow.
void TdlgSetup::setValues(const SetupValues& values) {
    shown_ = values;
}

SetupValues TdlgSetup::values() {
    ensureControls();
    // The braces fill SetupValues by position, so this order has to stay that of its fields.
    return {dfInitialDir->fileName(), QStringToCp1252(dfDDE->text()), cbGrid->isChecked(),
            cbOverwrite->isChecked(), cbSmart->isChecked()};
}

void TdlgSetup::FormShow() {
    ensureControls();
    dfInitialDir->setFileName(shown_.InitialDir);
    dfDDE->setText(Cp1252ToQString(shown_.DDEServ));
    cbGrid->setChecked(shown_.Grid);
    cbOverwrite->setChecked(shown_.AlertOW);
    cbSmart->setChecked(shown_.SmartSel);
}

void TdlgSetup::pbok2Click() {
    // The whole text is checked, before the settings cut it to their capacity.
    const std::string directory = values().InitialDir;
    // A relative name is looked up from the process's current directory, the same one it is joined
    // to below.
    if (!IsDirectory(directory)) {
        ShowErrorMessage("You must enter an existing directory.");
        // Selected, so that typing replaces it.
        dfInitialDir->selectAll();
        dfInitialDir->setFocus();
        return;
    }
    // Checked against the browser's directory, a relative name would be
    // read at the next start against the start directory.
    if (!directory.starts_with('/'))
        dfInitialDir->setFileName(JoinPath(CurrentDirectory(), directory));
    // Comes last because the caller reads the field once the dialog has closed. With "/srv/art" as
    // current directory, "pics" has become "/srv/art/pics" by then.
    accept();
}

} // namespace vellaro
