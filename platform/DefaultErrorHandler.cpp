/*
 * Shows an exception's text, read as UTF-8, in a message box.
 */
#include "platform/DefaultErrorHandler.h"

#include "platform/MessageBoxes.h"

namespace vellaro {

void HandleException(const std::exception& error) noexcept {
    ShowExceptionBox(QString::fromStdString(error.what()));
}

} // namespace vellaro
