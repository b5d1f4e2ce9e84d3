/*
 * Fits texts to fixed-width controls, chains the tab order and sets up the picture grid. The
 * FitText overloads only work out the room left for the text; fitTextIn measures the text and
 * narrows the font.
 */
#include "ui/Controls.h"

#include <algorithm>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

#include "picture/Picture.h"
#include "widgets/CellGrid.h"
#include "widgets/CellPainter.h"

namespace vellaro {

namespace {

void fitTextIn(QWidget& control, const QString& text, int room) {
    QFont font = control.font();
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    if (advance <= room)
        return;
    // Every stretch tried loads a font of its own: aim at once, then at most
    // one step narrower.
    constexpr int narrowest = 75;
    // A text 120 pixels wide in a room of 100 gets stretch 83 and, if it still measures too wide,
    // 78. Nothing goes below 75, so a very long text can still be cut.
    font.setStretch(std::max(narrowest, 100 * room / advance));
    if (QFontMetrics(font).horizontalAdvance(text) > room && font.stretch() > narrowest)
        font.setStretch(std::max(narrowest, font.stretch() - 5));
    control.setFont(font);
}

} // namespace

void FitText(QLabel& label) {
    fitTextIn(label, label.text(), label.contentsRect().width() - 2 * label.margin());
}

void FitText(QCheckBox& box) {
    const QStyle* style = box.style();
    // The indicator and the gap beside it take their width from the style, so the room differs
    // between styles.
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
    grid.viewport()->setCursor(Qt::CrossCursor);
}

} // namespace vellaro
