/*
 * Sends errors and questions to one process-wide handler, at first a built-in one writing to
 * stderr.
 */
#include "platform/Messages.h"

#include <iostream>

namespace vellaro {

namespace {

class StderrMessages final : public MessageHandler {
public:
    void showError(const std::string& text) override { std::cerr << "Error: " << text << '\n'; }

    bool askAlert(const std::string& text) override {
        std::cerr << "Alert: " << text << " (answered No)\n";
        return false;
    }
};

StderrMessages stderrMessages;
MessageHandler* current = &stderrMessages;

} // namespace

void SetMessageHandler(MessageHandler* handler) {
    // Keeps current non-null for the unchecked calls below; the handler is borrowed and must
    // outlive its use.
    current = handler ? handler : &stderrMessages;
}

void ShowErrorMessage(const std::string& text) {
    current->showError(text);
}

void ShowErrorMessage(const std::string& text, const std::string& detail) {
    // The default handler inherits this overload, so detail prints on a second line.
    current->showError(text, detail);
}

bool AskAlertQuestion(const std::string& text) {
    return current->askAlert(text);
}

} // namespace vellaro
