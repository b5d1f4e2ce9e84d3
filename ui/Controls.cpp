#include "ui/Controls.h"

#include "picture/Picture.h"
#include "platform/CellGrid.h"
#include "platform/CellPainter.h"

namespace vellaro {

void SetTabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void SetUpPictureGrid(CellGrid& grid) {
    grid.setGridSize(PictureCols, PictureRows, CellWidth, CellHeight);
    grid.setDrawFocusSelected(true);
    grid.setFont(CellFont());
    grid.viewport()->setCursor(Qt::CrossCursor);
}

} // namespace vellaro
