#include "textfile/ColorCode.h"

#include "picture/Palette.h"

namespace vellaro {

void ColorCode::Part::append(std::uint8_t ch) {
    nonEmpty = true;
    const bool digit = ch >= '0' && ch <= '9';
    switch (phase) {
    case Phase::Spaces:
        if (digit) {
            phase = Phase::Digits;
            value = static_cast<std::uint8_t>(ch - '0');
        } else if (ch != ' ') {
            phase = Phase::Done;
        }
        break;
    case Phase::Digits:
        if (digit)
            value = static_cast<std::uint8_t>(value * 10 + (ch - '0')); // wraps to the low byte
        else
            phase = Phase::Done;
        break;
    case Phase::Done:
        break;
    }
}

void ColorCode::append(std::uint8_t ch) {
    if (length_ != static_cast<std::size_t>(-1))
        ++length_;
    if (ch == ',' && !hasComma_) {
        hasComma_ = true;
        return;
    }
    (hasComma_ ? back_ : fore_).append(ch);
}

void ColorCode::applyTo(TextColors& colors) const {
    if (length_ == 0) {
        colors = TextColors{0, 15};
        return;
    }
    if (fore_.nonEmpty)
        colors.Fore = IrcToPalette(fore_.value);
    if (back_.nonEmpty)
        colors.Back = IrcToPalette(back_.value);
}

void ApplyColorCode(std::string_view Code, TextColors& colors) {
    ColorCode code;
    for (const char ch : Code)
        code.append(static_cast<std::uint8_t>(ch));
    code.applyTo(colors);
}

} // namespace vellaro
