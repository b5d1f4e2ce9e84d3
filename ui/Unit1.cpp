// The main window's life cycle, how its grid shows the picture, and the
// setup command.

#include "ui/Unit1.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "Version.h"
#include "picture/Picture.h"
#include "platform/DirectoryEntries.h"
#include "settings/InitialDir.h"
#include "settings/Settings.h"
#include "settings/SetupValues.h"
#include "textfile/ColorTextReader.h"
#include "textfile/KeptPictures.h"
#include "ui/Unit2.h"
#include "ui/WidgetFileBrowser.h"
#include "widgets/CellPainter.h"
#include "widgets/Cp1252Text.h"
#include "widgets/DefaultErrorHandler.h"

namespace vellaro {

TfrmPrincipal* frmPrincipal = nullptr;
bool Painting = false;
const char* const ProductTitle = "Vellaro " VELLARO_VERSION " - colour text pictures for IRC";

std::string PlayFileName() {
    return StartDir.empty() ? std::string() : StartDir + "/~vellro.tmp";
}

TfrmPrincipal::TfrmPrincipal(QWidget* parent) : QWidget(parent) {
    createControls();
    connectHandlers();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // A failing step skips the steps after it; the window works all the same.
    RunGuarded([this] { FormCreate(); });
}

TfrmPrincipal::~TfrmPrincipal() {
    RunGuarded([this] { FormDestroy(); });
    if (frmPrincipal == this)
        frmPrincipal = nullptr;
}

void TfrmPrincipal::FormCreate() {
    ClearPicture();
    LoadSettings();
    WidgetFileBrowser browser(*lbDirs);
    ApplyInitialDir(browser);
    pnTitulo->setText(QString::fromUtf8(ProductTitle));
    dfDelay->setText(Cp1252ToQString(Delay.str()));
    // From its first character, not scrolled to the end where the text
    // leaves the cursor.
    dfDelay->setCursorPosition(0);
    pbUndo->setEnabled(false);
    // Only a regular file: a pipe or a device of that name would block the
    // start-up.
    const std::string intro = StartDir + "/intro";
    if (IsRegularFile(intro)) {
        ReadPictureText(intro);
        dg1->invalidateGrid();
    }
    MarkPictureStored();
    HideCursor();
}

void TfrmPrincipal::FormDestroy() {
    // Exit, or the window closed: the picture goes with the program.
    KeepPicture(StartDir);
    SaveSettings();
}

void TfrmPrincipal::HideCursor() {
    dg1->setSelection(QPoint(200, 100), QPoint(200, 100));
}

void TfrmPrincipal::dg1DrawCell(QPainter& Canvas, int Col, int Row, const QRect& Rect, CellState) {
    if (InPicture(Col, Row))
        DrawPictureCell(Canvas, Rect, Picture[Col][Row], Grid);
}

int TfrmPrincipal::dg1DrawRun(QPainter& Canvas, int Col, int Row, int LastCol, const QRect& Rect) {
    // The lattice sets every cell apart; blank cells side by side are
    // filled together only without it.
    if (Grid || !InPicture(Col, Row))
        return Col - 1;
    return DrawBlankRun(Canvas, Rect, Picture, Col, Row, LastCol);
}

void TfrmPrincipal::pbExitClick() {
    // Whether the play file was there or not does not matter. Without a start
    // directory there is none to delete.
    if (const std::string playFile = PlayFileName(); !playFile.empty()) [[maybe_unused]]
        const bool removed = RemoveFile(playFile);
    close();
    QCoreApplication::exit(0);
}

void TfrmPrincipal::pbConfigClick() {
    const bool OldGrid = Grid;
    dlgSetup->setValues(CurrentSetup());
    if (dlgSetup->exec() != QDialog::Accepted)
        return;
    ApplySetup(dlgSetup->values());
    // Only a change of the lattice needs the whole picture drawn again.
    if (Grid != OldGrid)
        dg1->invalidateGrid();
}

} // namespace vellaro
