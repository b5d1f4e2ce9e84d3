/*
 * Hands a caught exception's text, read as UTF-8, to the exception box.
 */
#include "widgets/DefaultErrorHandler.h"

#include "widgets/MessageBoxes.h"

namespace vellaro {

void HandleException(const std::exception& error) noexcept {
    ShowExceptionBox(QString::fromStdString(error.what()));
}

} // namespace vellaro
