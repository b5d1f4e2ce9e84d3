#pragma once

#include "picture/Cell.h"
#include "ui/LazyControlsDialog.h"
#include "widgets/CellGrid.h"

class QLabel;
class QPushButton;

namespace vellaro {

// The rectangle selection dialog: the user drags the area of the picture to
// write. Created once at start-up, shown modally by Save As and Play. It
// shows the area it is given and hands back the one chosen; the caller
// stores it. Its controls are made when it is first shown, not at start-up:
// their icons and narrowed font load images and a font engine the main window
// does not need.
class TdlgSelection : public LazyControlsDialog {
    Q_OBJECT

public:
    explicit TdlgSelection(QWidget* parent = nullptr);
    ~TdlgSelection() override;

    // The area selected the next time the dialog is shown, taken as it is:
    // (Left, Top) the anchor, (Right, Bottom) the current cell, also outside
    // the picture.
    void setArea(const TCellRect& area);

    // The area chosen when the dialog last closed with OK, Left <= Right and
    // Top <= Bottom; until then the area given.
    const TCellRect& area() const { return area_; }

    // Each time the dialog is shown: dg2 selects the area given, without
    // scrolling, and OK has the focus.
    void FormShow() override;

    // OK: takes the selection of dg2 as the area, then closes with OK.
    void pbOkClick();

    // Draws an unselected cell of the picture with the lattice around it; a
    // selected cell keeps the grid's highlight.
    void dg2DrawCell(QPainter& Canvas, int Col, int Row, const QRect& Rect, CellState State);

    // The controls, by tab order; each one's objectName is its name here.
    QLabel* bgPlease = nullptr;
    QPushButton* pbOk = nullptr;
    QPushButton* pbCancel = nullptr;
    CellGrid* dg2 = nullptr;

protected:
    void createControls() override;

private:
    TCellRect area_;
};

extern TdlgSelection* dlgSelection;

} // namespace vellaro
