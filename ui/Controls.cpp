#include "ui/Controls.h"

#include "picture/Picture.h"
#include "platform/CellGrid.h"
#include "platform/CellPainter.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

namespace vellaro {

namespace {

void fitTextIn(QWidget& control, const QString& text, int room) {
    QFont font = control.font();
    if (QFontMetrics(font).horizontalAdvance(text) <= room)
        return;
    for (int stretch = 95; stretch >= 75; stretch -= 5) {
        font.setStretch(stretch);
        if (QFontMetrics(font).horizontalAdvance(text) <= room)
            break;
    }
    control.setFont(font);
}

} // namespace

void FitText(QLabel& label) {
    fitTextIn(label, label.text(), label.contentsRect().width() - 2 * label.margin());
}

void FitText(QCheckBox& box) {
    const QStyle* style = box.style();
    const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box) +
                          style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &box);
    fitTextIn(box, box.text(), box.width() - indicator);
}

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
