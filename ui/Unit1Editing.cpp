// Picture editing on the main window: typing, painting with the mouse,
// Undo, Start New and Hide Cursor.

#include "ui/Unit1.h"

#include <QPushButton>

#include "picture/Bounds.h"
#include "picture/Picture.h"
#include "platform/IrcFormattingBytes.h"
#include "settings/Settings.h"
#include "textfile/KeptPictures.h"
#include "widgets/CellGrid.h"
#include "widgets/ColorChooser.h"
#include "widgets/browser/FileNameEdit.h"

namespace vellaro {

void TfrmPrincipal::dg1KeyPress(std::uint8_t Key) {
    // Ctrl+@, Ctrl+C and Ctrl+J would store a byte that ends the saved
    // picture, starts a colour code or breaks its row.
    if (Key == '\0' || Key == IrcColorByte || Key == '\n')
        return;

    const QPoint at = dg1->selection().topLeft();
    int col = at.x();
    int row = at.y();
    const auto fore = std::uint8_t(cg1->ForegroundIndex());
    const auto back = std::uint8_t(cg1->BackgroundIndex());
    switch (Key) {
    case BackspaceKey:
        if (col > 0)
            --col;
        SetCell(col, row, fore, back, ' ');
        dg1->invalidateCell(col, row);
        break;
    case EnterKey:
        // Below the picture every row counts as empty.
        col = row >= 0 && row < PictureRows ? RowIndent(std::uint8_t(row)) : 0;
        ++row;
        break;
    default:
        SetCell(col, row, fore, back, Key);
        dg1->invalidateCell(col, row);
        ++col;
        break;
    }
    // Typing does not scroll: beyond the view it goes on out of sight.
    dg1->setSelection(QPoint(col, row), QPoint(col, row));
}

void TfrmPrincipal::dg1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, QPoint) {
    if (Button != Qt::LeftButton)
        return;
    CopyPicture(UndoPicture, Picture);
    pbUndo->setEnabled(true);
    Painting = true;
}

void TfrmPrincipal::dg1MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPoint Pos) {
    if (!Painting)
        return;
    const auto cell = dg1->cellAt(Pos);
    if (!cell || !InPicture(cell->x(), cell->y()))
        return;
    const int col = cell->x();
    const int row = cell->y();
    SetCell(col, row, std::uint8_t(cg1->ForegroundIndex()), std::uint8_t(cg1->BackgroundIndex()),
            Picture[col][row].Ch);
    dg1->invalidateCell(col, row);
}

void TfrmPrincipal::dg1MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
    Painting = false;
}

void TfrmPrincipal::pbUndoClick() {
    CopyPicture(Picture, UndoPicture);
    pbUndo->setEnabled(false);
    dg1->invalidateGrid();
}

void TfrmPrincipal::pbNewClick() {
    KeepPicture(StartDir);
    const auto fore = std::uint8_t(cg1->ForegroundIndex());
    const auto back = std::uint8_t(cg1->BackgroundIndex());
    for (int col = 0; col < PictureCols; ++col)
        for (int row = 0; row < PictureRows; ++row)
            SetCell(col, row, fore, back, ' ');
    MarkPictureStored();
    dg1->invalidateGrid();
    HideCursor();
    pbUndo->setEnabled(false);
    dfNome->clear();
}

void TfrmPrincipal::pbHideCaretClick() {
    HideCursor();
}

} // namespace vellaro
