#pragma once

#include <QDialog>

namespace vellaro {

// The rectangle selection dialog: the user drags the area of the picture to
// write. Created once at start-up, shown modally by Save As and Play.
class TdlgSelection : public QDialog {
    Q_OBJECT

public:
    explicit TdlgSelection(QWidget* parent = nullptr);
};

extern TdlgSelection* dlgSelection;

} // namespace vellaro
