#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "picture/Palette.h"
#include "platform/AsciiText.h"

namespace vellaro {

// The current colours of a reader, as palette indices.
struct TextColors {
    std::uint8_t Fore = 0;
    std::uint8_t Back = 15;
};

// The text of a pending colour code, kept as what applying it needs rather than
// as the bytes themselves, so that an endless run of code bytes costs no memory.
// Each part (before and after the first comma) counts for the value of its
// leading decimal digits after any leading spaces, reduced to a byte. Defined
// here so that the reader's loop inlines it and keeps the code in registers.
class ColorCode {
public:
    void clear() { *this = ColorCode{}; }
    void append(std::uint8_t ch) {
        if (length_ != static_cast<std::size_t>(-1))
            ++length_;
        if (ch == ',' && !hasComma_) {
            hasComma_ = true;
            return;
        }
        if (hasComma_) // not through a reference, which would keep the code in memory
            back_.append(ch);
        else
            fore_.append(ch);
    }

    std::size_t length() const { return length_; }
    bool hasComma() const { return hasComma_; }

    // Sets colors from this code: black on white when it is empty; otherwise
    // each non-empty part sets its colour.
    void applyTo(TextColors& colors) const {
        if (length_ == 0) {
            colors = TextColors{0, 15};
            return;
        }
        if (fore_.nonEmpty)
            colors.Fore = IrcToPalette(fore_.value);
        if (back_.nonEmpty)
            colors.Back = IrcToPalette(back_.value);
    }

private:
    struct Part {
        enum class Phase : std::uint8_t { Spaces, Digits, Done };
        bool nonEmpty = false;
        Phase phase = Phase::Spaces;
        std::uint8_t value = 0;

        void append(std::uint8_t ch) {
            nonEmpty = true;
            const bool digit = IsAsciiDigit(ch);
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
                    value = static_cast<std::uint8_t>(value * 10 + (ch - '0')); // wraps to a byte
                else
                    phase = Phase::Done;
                break;
            case Phase::Done:
                break;
            }
        }
    };

    std::size_t length_ = 0;
    bool hasComma_ = false;
    Part fore_;
    Part back_;
};

// Sets colors from the code text Code, as a reader applies a colour code.
void ApplyColorCode(std::string_view Code, TextColors& colors);

} // namespace vellaro
