#pragma once

#include "picture/Picture.h"
#include "textfile/ColorCode.h"

#include <cstdint>
#include <limits>

namespace vellaro {

// Places the picture held in colour text into Picture, from cell (0, 0) in the
// reader's starting colours; Picture is expected to be cleared already.
// Source gives bytes one at a time: next() returns 0-255, or -1 at the end,
// and atEnd() tells whether another byte is left. In ANSI mode an ESC and the
// bytes below 'A' after it are dropped, and colours carry over line breaks.
template <class Source>
void DecodeColorText(Source& in, bool ansi) {
    constexpr int LineFeed = 10, ColorByte = 3, Escape = 27;
    const auto isDigit = [](int ch) { return ch >= '0' && ch <= '9'; };

    TextColors colors = ansi ? TextColors{7, 0} : TextColors{0, 15};
    ColorCode code;
    bool inCode = false;
    // Positions count on past the picture; they only need to stay large.
    std::int64_t col = 0;
    std::int64_t row = 0;
    const auto place = [&](int ch) {
        constexpr std::int64_t far = std::numeric_limits<std::int32_t>::max();
        SetCell(static_cast<std::int32_t>(col < far ? col : far),
                static_cast<std::int32_t>(row < far ? row : far), colors.Fore, colors.Back,
                static_cast<std::uint8_t>(ch));
        ++col;
    };

    int cur = in.next();
    while (cur > 0) {
        int look = in.next();
        if (cur == LineFeed) {
            col = 0;
            ++row;
            if (!ansi)
                colors = TextColors{0, 15};
        } else {
            if (cur == Escape && ansi) {
                code.clear();
                cur = look;
                while (cur >= 0 && cur < 'A' && !in.atEnd()) {
                    code.append(static_cast<std::uint8_t>(cur));
                    cur = in.next();
                }
                look = in.next();
            }
            if (cur == ColorByte) {
                code.clear();
                if (isDigit(look))
                    inCode = true;
                else
                    code.applyTo(colors);
            } else if (cur == ',') {
                if (!inCode) {
                    place(cur);
                } else if (code.hasComma() || !isDigit(look)) {
                    code.applyTo(colors);
                    inCode = false;
                    place(cur);
                } else {
                    code.append(',');
                }
            } else if (isDigit(cur)) {
                if (inCode)
                    code.append(static_cast<std::uint8_t>(cur));
                else
                    place(cur);
            } else if (cur >= 32) {
                if (inCode) {
                    code.applyTo(colors);
                    inCode = false;
                }
                place(cur);
            }
        }
        // A code ends at two characters, or five with a comma: a digit after
        // that is text.
        if (inCode && isDigit(look) &&
            (code.hasComma() ? code.length() == 5 : code.length() == 2)) {
            code.applyTo(colors);
            inCode = false;
        }
        cur = look;
    }
}

} // namespace vellaro
