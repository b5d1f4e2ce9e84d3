/*
 * Lets the user mark a rectangle of cells on a grid that shows the picture. area_ carries the
 * rectangle both ways: setArea fills it, FormShow turns it into the grid's selection, and OK
 * replaces it with what is selected then. Cancel does not touch area_, so area() still returns the
 * rectangle from before.
 */
#include "ui/unit3.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "picture/Picture.h"
#include "ui/Controls.h"
#include "ui/DialogFrame.h"
#include "widgets/CellPainter.h"
#include "widgets/DefaultErrorHandler.h"

namespace vellaro {

TdlgSelection* dlgSelection = nullptr;

TdlgSelection::TdlgSelection(QWidget* parent) : LazyControlsDialog(parent) {
    setObjectName(QStringLiteral("dlgSelection"));
    setWindowTitle(QStringLiteral("Rectangle Selection"));
    SetUpDialogFrame(*this, 513, 443);
}

TdlgSelection::~TdlgSelection() {
    // Another instance may own the global pointer, which then has to stay.
    if (dlgSelection == this)
        dlgSelection = nullptr;
}

void TdlgSelection::createControls() {
    bgPlease = PlaceText<QLabel>(this, "bgPlease", "Please select the area of the picture:", 13, 7,
                                 252, 18);
    FitText(*bgPlease);

    pbOk = PlaceText<QPushButton>(this, "pbOk", "OK", 262, 408, 93, 27);
    pbOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    pbOk->setDefault(true);
    pbCancel = PlaceText<QPushButton>(this, "pbCancel", "Cancel", 158, 408, 93, 27);
    pbCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    dg2 = Place<CellGrid>(this, "dg2", 9, 26, 496, 371);
    SetUpPictureGrid(*dg2);
    // Makes a drag or Shift with the arrow keys span a rectangle; without it the selection would
    // follow the pointer as a single cell.
    dg2->setRangeSelect(true);
    // Nothing is typed here: Enter is OK and Esc is Cancel, also in the grid.
    dg2->setTyping(false);

    SetTabOrder({pbOk, pbCancel, dg2});

    connect(pbOk, &QPushButton::clicked, this, Guarded(this, &TdlgSelection::pbOkClick));
    connect(pbCancel, &QPushButton::clicked, this, &QDialog::reject);
    dg2->setDrawCell(Guarded(this, &TdlgSelection::dg2DrawCell));
}

void TdlgSelection::setArea(const TCellRect& area) {
    area_ = area;
}

void TdlgSelection::FormShow() {
    ensureControls();
    dg2->setSelection(QPoint(area_.Left, area_.Top), QPoint(area_.Right, area_.Bottom));
    pbOk->setFocus();
}

void TdlgSelection::pbOkClick() {
    const QRect selected = dg2->selection();
    // Both corners are inclusive and in order: a drag from (9, 7) back to (2, 3) gives Left 2, Top
    // 3, Right 9, Bottom 7.
    area_ = TCellRect{selected.left(), selected.top(), selected.right(), selected.bottom()};
    accept();
}

void TdlgSelection::dg2DrawCell(QPainter& Canvas, int Col, int Row, const QRect& Rect,
                                CellState State) {
    // A selected cell keeps the grid's highlight, without its character.
    if (State.selected || !InPicture(Col, Row))
        return;
    DrawPictureCell(Canvas, Rect, Picture[Col][Row], true);
}

} // namespace vellaro
