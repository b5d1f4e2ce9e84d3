#pragma once

#include "picture/Picture.h"
#include "textfile/ColorCode.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace vellaro {

// A decoder source over bytes already in memory.
class ByteSpanSource {
public:
    explicit ByteSpanSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    int next() { return pos_ < bytes_.size() ? bytes_[pos_++] : -1; }
    bool atEnd() const { return pos_ >= bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Decodes colour text into placed cells, from position (0, 0) in the reader's
// starting colours. Source gives bytes one at a time: next() returns 0-255, or
// -1 at the end, and atEnd() tells whether another byte is left. place(col,
// row, colors, ch) receives each cell; positions count on past the picture.
// In ANSI mode an ESC and the bytes below 'A' after it are dropped, and
// colours carry over line breaks.
template <class Source, class Place>
void DecodeColorText(Source& in, bool ansi, Place&& place) {
    constexpr int LineFeed = 10, ColorByte = 3, Escape = 27;
    const auto isDigit = [](int ch) { return ch >= '0' && ch <= '9'; };

    TextColors colors = ansi ? TextColors{7, 0} : TextColors{0, 15};
    ColorCode code;
    bool inCode = false;
    std::int64_t col = 0;
    std::int64_t row = 0;
    const auto put = [&](int ch) {
        place(col, row, colors, static_cast<std::uint8_t>(ch));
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
                    put(cur);
                } else if (code.hasComma() || !isDigit(look)) {
                    code.applyTo(colors);
                    inCode = false;
                    put(cur);
                } else {
                    code.append(',');
                }
            } else if (isDigit(cur)) {
                if (inCode)
                    code.append(static_cast<std::uint8_t>(cur));
                else
                    put(cur);
            } else if (cur >= 32) {
                if (inCode) {
                    code.applyTo(colors);
                    inCode = false;
                }
                put(cur);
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

// Places a decoded cell into Picture; cells past the picture are dropped.
inline void PlaceInPicture(std::int64_t col, std::int64_t row, TextColors colors,
                           std::uint8_t ch) {
    constexpr std::int64_t far = std::numeric_limits<std::int32_t>::max();
    SetCell(static_cast<std::int32_t>(col < far ? col : far),
            static_cast<std::int32_t>(row < far ? row : far), colors.Fore, colors.Back, ch);
}

} // namespace vellaro
