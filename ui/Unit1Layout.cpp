// The main window's controls: places, captions, fonts and tab order.

#include "ui/Unit1.h"

#include "ui/FormFont.h"

#include "platform/CellPainter.h"
#include "platform/ColorChooser.h"
#include "platform/DefaultErrorHandler.h"
#include "picture/Picture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vellaro {

namespace {

template <class Control>
Control* place(QWidget* form, const char* name, int left, int top, int width, int height) {
    auto* control = new Control(form);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QPushButton* button(QWidget* form, const char* name, const char* caption, int left, int top,
                    int width, int height) {
    auto* control = place<QPushButton>(form, name, left, top, width, height);
    control->setText(QLatin1String(caption));
    return control;
}

} // namespace

void TfrmPrincipal::createControls() {
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Vellaro 1.2"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(620, 460);

    setFont(FormFont());

    // Created in tab order, so that the focus chain follows it.
    pnTitulo = place<QLabel>(this, "pnTitulo", 8, 8, 605, 33);
    pnTitulo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnTitulo->setAlignment(Qt::AlignCenter);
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
    pnTitulo->setFont(titleFont);

    pbExit = button(this, "pbExit", "Exit", 516, 424, 97, 29);
    pbGrava = button(this, "pbGrava", "Save As...", 8, 400, 113, 29);

    dg1 = place<CellGrid>(this, "dg1", 128, 48, 381, 405);
    dg1->setGridSize(PictureCols, PictureRows, CellWidth, CellHeight);
    dg1->setDrawFocusSelected(true);
    dg1->setFont(CellFont());
    dg1->viewport()->setCursor(Qt::CrossCursor);

    dfNome = place<QLineEdit>(this, "dfNome", 8, 432, 113, 21);
    dfNome->setText(QStringLiteral("*.*"));
    // The file browser: its controls come with their behaviour later.
    lbDirs = place<QListWidget>(this, "lbDirs", 8, 68, 113, 117);
    cmbDrives = place<QComboBox>(this, "cmbDrives", 8, 48, 113, 19);
    lbArqs = place<QListWidget>(this, "lbArqs", 8, 188, 113, 209);

    cg1 = place<ColorChooser>(this, "cg1", 517, 146, 96, 176);
    cg1->setBackgroundIndex(15);

    pbConfig = button(this, "pbConfig", "Setup", 516, 392, 97, 29);
    pbHideCaret = button(this, "pbHideCaret", "Hide Cursor", 516, 48, 97, 29);
    pbNew = button(this, "pbNew", "Start New", 516, 112, 97, 29);
    pbPlay = button(this, "pbPlay", "Play !", 516, 360, 97, 29);
    pbUndo = button(this, "pbUndo", "Undo", 516, 80, 97, 29);
    dfDelay = place<QLineEdit>(this, "dfDelay", 563, 336, 49, 21);

    bgDelay = place<QLabel>(this, "bgDelay", 520, 340, 45, 13);
    bgDelay->setText(QStringLiteral("Delay:"));

    QWidget* const tabOrder[] = {pbExit,   pbGrava,     dg1,   dfNome, lbDirs, cmbDrives, lbArqs,
                                 pbConfig, pbHideCaret, pbNew, pbPlay, pbUndo, dfDelay};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TfrmPrincipal::connectHandlers() {
    connect(pbExit, &QPushButton::clicked, this, Guarded(this, &TfrmPrincipal::pbExitClick));
    connect(pbUndo, &QPushButton::clicked, this, Guarded(this, &TfrmPrincipal::pbUndoClick));
    connect(pbNew, &QPushButton::clicked, this, Guarded(this, &TfrmPrincipal::pbNewClick));
    connect(pbHideCaret, &QPushButton::clicked, this,
            Guarded(this, &TfrmPrincipal::pbHideCaretClick));

    dg1->setDrawCell(Guarded(this, &TfrmPrincipal::dg1DrawCell));
    connect(dg1, &CellGrid::keyPress, this, Guarded(this, &TfrmPrincipal::dg1KeyPress));
    connect(dg1, &CellGrid::mouseDown, this, Guarded(this, &TfrmPrincipal::dg1MouseDown));
    connect(dg1, &CellGrid::mouseMove, this, Guarded(this, &TfrmPrincipal::dg1MouseMove));
    connect(dg1, &CellGrid::mouseUp, this, Guarded(this, &TfrmPrincipal::dg1MouseUp));

    connect(dfDelay, &QLineEdit::textChanged, this, Guarded(this, &TfrmPrincipal::dfDelayChange));
    connect(pbPlay, &QPushButton::clicked, this, Guarded(this, &TfrmPrincipal::pbPlayClick));
}

} // namespace vellaro
