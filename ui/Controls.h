#pragma once

#include <initializer_list>

#include <QLatin1String>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace vellaro {

class CellGrid;

// Creates a control of the windows' layout tables: a child of parent named
// name (its objectName), at a fixed place and size in parent's coordinates.
template <class Control>
Control* Place(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// Place for a control that shows a text: a button, label or check box.
template <class Control>
Control* PlaceText(QWidget* parent, const char* name, const char* text, int left, int top,
                   int width, int height) {
    auto* control = Place<Control>(parent, name, left, top, width, height);
    control->setText(QLatin1String(text));
    return control;
}

// Narrows the font of a label or check box whose text would be cut at its
// fixed width (the sizes were made for a narrower font than the platform
// may have), to no less than three quarters of its width. A text that fits
// keeps the font as it is.
void FitText(QLabel& label);
void FitText(QCheckBox& box);

// Makes Tab visit controls in the order given.
void SetTabOrder(std::initializer_list<QWidget*> controls);

// A grid showing the picture: 80 x 50 cells of 8 x 16 pixels, the current
// cell drawn selected, a cross-hair over the cells.
void SetUpPictureGrid(CellGrid& grid);

} // namespace vellaro
