#pragma once

#include <QDialog>

namespace vellaro {

// The setup dialog, which is also the about box. Created once at start-up,
// shown modally by "Setup".
class TdlgSetup : public QDialog {
    Q_OBJECT

public:
    explicit TdlgSetup(QWidget* parent = nullptr);
};

extern TdlgSetup* dlgSetup;

} // namespace vellaro
