#pragma once

class QDialog;

namespace vellaro {

// Gives a dialog its fixed client size, the windows' bold 8-point font and a
// place in the centre of the screen.
void SetUpDialogFrame(QDialog& dialog, int width, int height);

} // namespace vellaro
