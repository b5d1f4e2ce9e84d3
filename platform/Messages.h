#pragma once

#include <string>

namespace vellaro {

// Where the program's expected failures and its one question are shown. The
// editor installs modal message boxes, the converter prints to stderr, and
// tests record what was shown.
class MessageHandler {
public:
    virtual ~MessageHandler() = default;

    // A box with the caption "Error", an OK button and no icon.
    virtual void showError(const std::string& text) = 0;

    // The same box with what is known of the failure beneath the text, on a
    // line of its own. Without an override, the two lines as one text.
    virtual void showError(const std::string& text, const std::string& detail) {
        showError(text + "\n" + detail);
    }

    // A box with the caption "Alert", a warning icon and Yes and No, Yes the
    // default; true when the answer is Yes.
    virtual bool askAlert(const std::string& text) = 0;
};

// Installs the handler used from now on; nullptr restores the default one,
// which writes to stderr and answers No.
void SetMessageHandler(MessageHandler* handler);

void ShowErrorMessage(const std::string& text);
// text, and beneath it detail: what is known of why.
void ShowErrorMessage(const std::string& text, const std::string& detail);
bool AskAlertQuestion(const std::string& text);

} // namespace vellaro
