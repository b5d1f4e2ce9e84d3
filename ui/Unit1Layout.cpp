// The main window's controls: places, captions, fonts and tab order.

#include "ui/Unit1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Version.h"
#include "picture/Picture.h"
#include "ui/Controls.h"
#include "ui/DisabledFocus.h"
#include "ui/FormFont.h"
#include "widgets/CellPainter.h"
#include "widgets/ColorChooser.h"
#include "widgets/Cp1252Validator.h"
#include "widgets/DefaultErrorHandler.h"
#include "widgets/browser/DirectoryList.h"
#include "widgets/browser/DriveBox.h"
#include "widgets/browser/FileList.h"
#include "widgets/browser/FileNameEdit.h"

namespace vellaro {

// Builds the controls at fixed places, given as left, top, width and height in pixels of the
// window. Nothing is laid out again later, which works because the window cannot be resized. It
// must run before connectHandlers, which uses the pointers set here.
void TfrmPrincipal::createControls() {
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Vellaro " VELLARO_VERSION));
    // With CustomizeWindowHint the title bar gets just the parts listed. The maximize button is
    // left out, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(620, 460);

    setFont(FormFont());

    // Created in tab order, so that the focus chain follows it.
    pnTitulo = Place<QLabel>(this, "pnTitulo", 8, 8, 605, 33);
    pnTitulo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnTitulo->setAlignment(Qt::AlignCenter);
    // A label does not fill its own background, so without this the Window colour set below would
    // not show.
    pnTitulo->setAutoFillBackground(true);
    QPalette titleColors = pnTitulo->palette();
    // Qt names no caption colour; the highlight is the platform's nearest.
    titleColors.setColor(QPalette::Window,
                         titleColors.color(QPalette::Active, QPalette::Highlight));
    titleColors.setColor(QPalette::WindowText, Qt::white);
    pnTitulo->setPalette(titleColors);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setStyleHint(QFont::SansSerif);
    titleFont.setPixelSize(19);
    titleFont.setItalic(true);
    titleFont.setBold(false); // italic only, though the window's font is bold
    pnTitulo->setFont(titleFont);

    pbExit = PlaceText<QPushButton>(this, "pbExit", "Exit", 516, 424, 97, 29);
    pbGrava = PlaceText<QPushButton>(this, "pbGrava", "Save As...", 8, 400, 113, 29);

    dg1 = Place<CellGrid>(this, "dg1", 128, 48, 381, 405);
    SetUpPictureGrid(*dg1);

    dfNome = Place<FileNameEdit>(this, "dfNome", 8, 432, 113, 21);
    // The mask contains '*', which pbGravaClick refuses as a name, so Save As on an untouched
    // field asks for one instead of writing.
    dfNome->setText(QStringLiteral("*.*"));
    lbDirs = Place<DirectoryList>(this, "lbDirs", 8, 68, 113, 117);
    cmbDrives = Place<DriveBox>(this, "cmbDrives", 8, 48, 113, 19);
    lbArqs = Place<FileList>(this, "lbArqs", 8, 188, 113, 209);

    cg1 = Place<ColorChooser>(this, "cg1", 517, 146, 96, 176);
    cg1->setBackgroundIndex(15);

    pbConfig = PlaceText<QPushButton>(this, "pbConfig", "Setup", 516, 392, 97, 29);
    pbHideCaret = PlaceText<QPushButton>(this, "pbHideCaret", "Hide Cursor", 516, 48, 97, 29);
    pbNew = PlaceText<QPushButton>(this, "pbNew", "Start New", 516, 112, 97, 29);
    pbPlay = PlaceText<QPushButton>(this, "pbPlay", "Play !", 516, 360, 97, 29);
    pbUndo = PlaceText<QPushButton>(this, "pbUndo", "Undo", 516, 80, 97, 29);
    dfDelay = Place<QLineEdit>(this, "dfDelay", 563, 336, 49, 21);
    // The field is the validator's parent and deletes it.
    dfDelay->setValidator(new Cp1252Validator(dfDelay));

    bgDelay = Place<QLabel>(this, "bgDelay", 520, 340, 45, 13);
    bgDelay->setText(QStringLiteral("Delay:"));

    // Repeats the order of creation without cg1 and the labels. A new control that takes the focus
    // has to be put in the right place in both.
    SetTabOrder({pbExit, pbGrava, dg1, dfNome, lbDirs, cmbDrives, lbArqs, pbConfig, pbHideCaret,
                 pbNew, pbPlay, pbUndo, dfDelay});
}

// Handlers can raise, as lbArqsChange does when a load fails, and an exception must not pass
// through Qt's signal delivery. That is why the members connected here are wrapped in Guarded.
void TfrmPrincipal::connectHandlers() {
    connect(pbExit, &QPushButton::clicked, this, Guarded(this, &TfrmPrincipal::pbExitClick));
    connect(pbUndo, &QPushButton::clicked, this, Guarded(this, &TfrmPrincipal::pbUndoClick));
    connect(pbNew, &QPushButton::clicked, this, Guarded(this, &TfrmPrincipal::pbNewClick));
    connect(pbHideCaret, &QPushButton::clicked, this,
            Guarded(this, &TfrmPrincipal::pbHideCaretClick));
    connect(pbGrava, &QPushButton::clicked, this, Guarded(this, &TfrmPrincipal::pbGravaClick));
    connect(pbConfig, &QPushButton::clicked, this, Guarded(this, &TfrmPrincipal::pbConfigClick));

    // The browser's controls feed each other: the drive box the directory
    // list, the directory list the file list, the file list the name field.
    lbDirs->setFileList(lbArqs);
    cmbDrives->setDirectoryList(lbDirs);
    lbArqs->setNameEdit(dfNome);
    // Picking a file loads it at once; there is no separate step to open it.
    connect(lbArqs, &FileList::changed, this, Guarded(this, &TfrmPrincipal::lbArqsChange));

    dg1->setDrawCell(Guarded(this, &TfrmPrincipal::dg1DrawCell));
    // The result is the last column the run has drawn. A value below Col tells the grid that
    // nothing was drawn, and it falls back to dg1DrawCell for that cell.
    dg1->setDrawRun([this](QPainter& Canvas, int Col, int Row, int LastCol, const QRect& Rect) {
        return dg1DrawRun(Canvas, Col, Row, LastCol, Rect);
    });
    connect(dg1, &CellGrid::keyPress, this, Guarded(this, &TfrmPrincipal::dg1KeyPress));
    // These three signals make one stroke: a left press takes the Undo snapshot and sets Painting,
    // moves colour cells while it is set, and a release clears it.
    connect(dg1, &CellGrid::mouseDown, this, Guarded(this, &TfrmPrincipal::dg1MouseDown));
    connect(dg1, &CellGrid::mouseMove, this, Guarded(this, &TfrmPrincipal::dg1MouseMove));
    connect(dg1, &CellGrid::mouseUp, this, Guarded(this, &TfrmPrincipal::dg1MouseUp));

    // textChanged is also emitted for setText, so Delay follows the field when the program fills
    // it, not just when the user types.
    connect(dfDelay, &QLineEdit::textChanged, this, Guarded(this, &TfrmPrincipal::dfDelayChange));
    connect(pbPlay, &QPushButton::clicked, this, Guarded(this, &TfrmPrincipal::pbPlayClick));
}

// Qt calls this for Tab and Shift+Tab, and also when the control with the focus is disabled, as
// pbUndoClick does to pbUndo. If the first call returns true, the usual step along the focus chain
// is not made.
bool TfrmPrincipal::focusNextPrevChild(bool next) {
    return FocusWindowInsteadOfDisabled(*this) || QWidget::focusNextPrevChild(next);
}

} // namespace vellaro
