#pragma once

#include <string>
#include <vector>

#include "platform/Messages.h"

namespace vellaro::test {

// Records every message instead of showing it, and answers the alert question
// with a preset answer. Installed for its lifetime.
class RecordingMessages : public MessageHandler {
public:
    RecordingMessages() { SetMessageHandler(this); }
    ~RecordingMessages() override { SetMessageHandler(nullptr); }

    void showError(const std::string& text) override { errors.push_back(text); }
    bool askAlert(const std::string& text) override {
        alerts.push_back(text);
        return alertAnswer;
    }

    std::vector<std::string> errors;
    std::vector<std::string> alerts;
    bool alertAnswer = true;
};

} // namespace vellaro::test
