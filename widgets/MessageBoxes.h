#pragma once

#include <functional>

#include <QMessageBox>
#include <QString>

#include "platform/Messages.h"

namespace vellaro {

// Shows a built message box modally and gives the button that closed it.
// Tests install one that answers the box itself; an empty runner restores
// the modal exec().
using MessageBoxRunner = std::function<QMessageBox::StandardButton(QMessageBox& box)>;
void SetMessageBoxRunner(MessageBoxRunner runner);

// A box with the caption "Error", an OK button and no icon; a detail, when
// given, shows on a line of its own beneath the text.
void ShowErrorBox(const QString& text, const QString& detail = {});

// A box with the caption "Alert", a warning icon and Yes and No, Yes the
// default; true when the answer is Yes.
bool AskAlertBox(const QString& text);

// The default error handler's box: the application's title as caption, the
// stop icon, an OK button, and the text with a full stop added.
void ShowExceptionBox(const QString& text);

// Routes the program's expected failures and its question to the boxes above.
class MessageBoxes final : public MessageHandler {
public:
    void showError(const std::string& text) override;
    void showError(const std::string& text, const std::string& detail) override;
    bool askAlert(const std::string& text) override;
};

} // namespace vellaro
