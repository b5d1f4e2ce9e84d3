#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QMessageBox>
#include <QPushButton>

#include "widgets/MessageBoxes.h"

namespace vellaro::test {

// What a message box looked like when it was shown.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    QString detail; // the line beneath the text, if any
};

// Answers every message box itself instead of waiting for a person, and
// records each one. The answer is the preset one when the box offers it,
// otherwise the box's default button. Installed for its lifetime.
class AnsweredBoxes {
public:
    AnsweredBoxes() {
        SetMessageBoxRunner([this](QMessageBox& box) {
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
            if (QPushButton* button = box.defaultButton())
                defaultButton = box.standardButton(button);
            shown.push_back({box.windowTitle(), box.text(), box.icon(), box.standardButtons(),
                             defaultButton, box.informativeText()});
            if (whileShown)
                whileShown(box);
            if (answer && (box.standardButtons() & *answer))
                return *answer;
            return defaultButton;
        });
    }
    ~AnsweredBoxes() { SetMessageBoxRunner({}); }
    AnsweredBoxes(const AnsweredBoxes&) = delete;
    AnsweredBoxes& operator=(const AnsweredBoxes&) = delete;

    std::vector<ShownBox> shown;
    std::optional<QMessageBox::StandardButton> answer;
    // Called with each box while it is up, to look at the program meanwhile.
    std::function<void(const QMessageBox&)> whileShown;
};

} // namespace vellaro::test
