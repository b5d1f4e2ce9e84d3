#pragma once

#include <memory>

#include <QWidget>

namespace vellaro::bench {

// The main window's controls as Qt has them, bare: the same kinds at the same
// places in the same fonts, with their captions, but without the program's
// own grid, chooser, handlers or start-up.
std::unique_ptr<QWidget> BareControls();

} // namespace vellaro::bench
