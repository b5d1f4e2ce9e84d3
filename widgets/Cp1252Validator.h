#pragma once

#include <QValidator>

namespace vellaro {

// Keeps a line edit's text to characters Windows-1252 has: a character it
// lacks is dropped as it is typed or pasted, as the picture's grid drops it,
// so that the field never shows what the program would not store.
class Cp1252Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

} // namespace vellaro
