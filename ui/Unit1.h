#pragma once

#include <cstdint>
#include <string>

#include <QWidget>

#include "dde/DdeClientConv.h"
#include "widgets/CellGrid.h"

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

namespace vellaro {

class ColorChooser;
class DirectoryList;
class DriveBox;
class FileList;
class FileNameEdit;

// The main window: the picture grid, the colour chooser, the file browser and
// the command buttons. Its handlers live in files by concern: layout and life
// cycle and setup (Unit1.cpp, Unit1Layout.cpp), editing (Unit1Editing.cpp),
// loading and saving (Unit1Files.cpp), playing (Unit1Play.cpp).
class TfrmPrincipal : public QWidget {
    Q_OBJECT

public:
    // Lays out the controls, connects their handlers, then runs FormCreate.
    explicit TfrmPrincipal(QWidget* parent = nullptr);
    // Runs FormDestroy.
    ~TfrmPrincipal() override;

    // The controls, by tab order; each one's objectName is its name here.
    QLabel* pnTitulo = nullptr;
    QPushButton* pbExit = nullptr;
    QPushButton* pbGrava = nullptr;
    CellGrid* dg1 = nullptr;
    FileNameEdit* dfNome = nullptr;
    DirectoryList* lbDirs = nullptr;
    DriveBox* cmbDrives = nullptr;
    FileList* lbArqs = nullptr;
    ColorChooser* cg1 = nullptr;
    QPushButton* pbConfig = nullptr;
    QPushButton* pbHideCaret = nullptr;
    QPushButton* pbNew = nullptr;
    QPushButton* pbPlay = nullptr;
    QPushButton* pbUndo = nullptr;
    QLineEdit* dfDelay = nullptr;
    QLabel* bgDelay = nullptr;

    // The conversation with the IRC client. It connects only when Play opens
    // the link, and Play closes it again before it ends.
    DdeClientConv DdeClientConv1;

    // Moves the grid's current cell outside the picture (column 200, row
    // 100), so that no cell shows the cursor and typing lands nowhere until
    // the user places it again.
    void HideCursor();

    // Playing (Unit1Play.cpp).
    void dfDelayChange();
    void pbPlayClick();

    // Life cycle (Unit1.cpp).
    void FormCreate();
    void FormDestroy();
    void dg1DrawCell(QPainter& Canvas, int Col, int Row, const QRect& Rect, CellState State);
    int dg1DrawRun(QPainter& Canvas, int Col, int Row, int LastCol, const QRect& Rect);
    void pbExitClick();
    void pbConfigClick();

    // Editing (Unit1Editing.cpp).
    void dg1KeyPress(std::uint8_t Key);
    void dg1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos);
    void dg1MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, QPoint Pos);
    void dg1MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos);
    void pbUndoClick();
    void pbNewClick();
    void pbHideCaretClick();

    // Loading and saving (Unit1Files.cpp).
    void lbArqsChange();
    void pbGravaClick();

protected:
    // A control disabled while focused gives the focus to the window.
    bool focusNextPrevChild(bool next) override;

private:
    // Unit1Layout.cpp: creates the controls at their places, in tab order.
    void createControls();
    void connectHandlers();
};

// The main window, from its creation to its destruction.
extern TfrmPrincipal* frmPrincipal;

// The left mouse button went down in the main grid and is still held.
extern bool Painting;

// The title line that pnTitulo shows.
extern const char* const ProductTitle;

// StartDir + "/~vellro.tmp": written by Play, deleted by Exit. Empty without
// a start directory (it was removed before start-up), which the writer refuses.
std::string PlayFileName();

} // namespace vellaro
