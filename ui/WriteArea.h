#pragma once

namespace vellaro {

// Puts the area that Save As and Play write into SelectionRect: the bounds of
// the picture's content with SmartSel on, otherwise the rectangle the user
// chooses in the selection dialog, shown modally. False when the user
// cancelled the dialog; SelectionRect is then unchanged.
bool ChooseWriteArea();

} // namespace vellaro
