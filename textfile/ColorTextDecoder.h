#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>

#include "picture/Picture.h"
#include "platform/AsciiText.h"
#include "platform/IrcFormattingBytes.h"
#include "textfile/ColorCode.h"

namespace vellaro {

// A decoder source over bytes already in memory: all of them in one chunk.
class ByteSpanSource {
public:
    explicit ByteSpanSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::span<const std::uint8_t> nextChunk() { return std::exchange(bytes_, {}); }

private:
    std::span<const std::uint8_t> bytes_;
};

// Takes the bytes of a chunked source one at a time. Kept as a plain local
// object whose members the compiler holds in registers: the position must not
// live in memory, where every cell stored (a byte, which may alias anything)
// would force it to be read again.
template <class Source> class ChunkCursor {
public:
    explicit ChunkCursor(Source& in) : in_(&in) {}

    // The next byte, 0-255, or -1 at the end.
    int next() {
        if (pos_ == end_ && !refill()) [[unlikely]]
            return -1;
        return *pos_++;
    }
    // True when no byte is left.
    bool atEnd() { return pos_ == end_ && !refill(); }
    // The next count bytes, when the current chunk holds them; null otherwise.
    const std::uint8_t* peek(std::size_t count) const {
        return static_cast<std::size_t>(end_ - pos_) >= count ? pos_ : nullptr;
    }
    // Passes over count bytes that peek showed.
    void skip(std::size_t count) { pos_ += count; }
    // Takes the bytes of 32 and more that come next in the current chunk.
    std::span<const std::uint8_t> takeText() {
        const std::uint8_t* start = pos_;
        while (pos_ != end_ && *pos_ >= 32)
            ++pos_;
        return {start, pos_};
    }

private:
    bool refill() {
        if (ended_)
            return false;
        const std::span<const std::uint8_t> chunk = in_->nextChunk();
        if (chunk.empty()) {
            ended_ = true;
            return false;
        }
        pos_ = chunk.data();
        end_ = pos_ + chunk.size();
        return true;
    }

    Source* in_;
    const std::uint8_t* pos_ = nullptr;
    const std::uint8_t* end_ = nullptr;
    bool ended_ = false;
};

namespace decoder_detail {

// What a byte means to the reader's main loop.
enum class ByteKind : std::uint8_t { Control, LineFeed, Color, Escape, Comma, Digit, Text };

inline constexpr auto ByteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    for (int ch = 32; ch < 256; ++ch)
        kinds[ch] = ByteKind::Text;
    for (int ch = '0'; ch <= '9'; ++ch)
        kinds[ch] = ByteKind::Digit;
    kinds[','] = ByteKind::Comma;
    kinds[std::uint8_t(IrcColorByte)] = ByteKind::Color;
    kinds[10] = ByteKind::LineFeed;
    kinds[27] = ByteKind::Escape;
    return kinds;
}();

// A byte after which a code that is complete may as well be applied at once:
// the reader applies it on reaching such a byte, which it then takes as text.
constexpr bool EndsCode(int ch) {
    return ch >= 32;
}

} // namespace decoder_detail

// Decodes colour text into placed cells, from position (0, 0) in the reader's
// starting colours. Source hands out the bytes in chunks: nextChunk() returns
// the next non-empty span, or an empty one at the end, and is asked again only
// once the last span is used up. place(col, row, colors, ch) receives each
// cell; positions count on past the picture. A Place that also has
// run(col, row, colors, text) receives runs of text in one piece, as the cells
// col, col + 1, ... of row. In ANSI mode an ESC and the bytes below 'A' after
// it are dropped, and colours carry over line breaks. Decoding ends at the
// end of the source, at a 0 byte, or once a line feed takes the row to
// rowLimit: rows only grow, so nothing after that could land in a picture of
// that many rows, and the rest of the source is never asked for.
template <class Source, class Place>
void DecodeColorText(Source& in, bool ansi, Place&& place,
                     std::int64_t rowLimit = std::numeric_limits<std::int64_t>::max()) {
    using decoder_detail::ByteKind;
    ChunkCursor<Source> bytes(in);

    TextColors colors = ansi ? TextColors{7, 0} : TextColors{0, 15};
    ColorCode code;
    bool inCode = false;
    std::int64_t col = 0;
    std::int64_t row = 0;
    const auto put = [&](int ch) {
        place(col, row, colors, static_cast<std::uint8_t>(ch));
        ++col;
    };

    // Places first and, as no code is pending, every byte of 32 or more after
    // it: the usual run of text, taken a chunk's worth at a time. Returns the
    // byte that ended the run. Always inlined: a call for every cell of dense
    // colour text would cost as much as decoding it.
    const auto placeRun = [&](int first, int look) __attribute__((always_inline)) {
        put(first);
        while (look >= 32) {
            put(look);
            const std::span<const std::uint8_t> text = bytes.takeText();
            if constexpr (requires { place.run(col, row, colors, text); }) {
                place.run(col, row, colors, text);
                col += static_cast<std::int64_t>(text.size());
            } else {
                for (const std::uint8_t ch : text)
                    put(ch);
            }
            look = bytes.next();
        }
        return look;
    };

    int cur = bytes.next();
    while (cur > 0) {
        int look = bytes.next();
        ByteKind kind = decoder_detail::ByteKinds[cur];
        if (kind == ByteKind::Escape) {
            if (ansi) {
                code.clear();
                cur = look;
                while (cur >= 0 && cur < 'A' && !bytes.atEnd()) {
                    code.append(static_cast<std::uint8_t>(cur));
                    cur = bytes.next();
                }
                look = bytes.next();
                // The byte after the run counts as a byte of the line; one
                // that ends the file within the run may still be a control.
                kind = cur < 0 ? ByteKind::Control : decoder_detail::ByteKinds[cur];
                if (kind == ByteKind::LineFeed || kind == ByteKind::Escape)
                    kind = ByteKind::Control;
            } else {
                kind = ByteKind::Control;
            }
        }
        switch (kind) {
        case ByteKind::Text:
            if (inCode) {
                code.applyTo(colors);
                inCode = false;
            }
            cur = placeRun(cur, look);
            continue;
        case ByteKind::LineFeed:
            col = 0;
            if (++row == rowLimit)
                return;
            if (!ansi)
                colors = TextColors{0, 15};
            break;
        case ByteKind::Color:
            code.clear();
            if (!IsAsciiDigit(look)) {
                code.applyTo(colors);
                break;
            }
            inCode = true;
            // The forms a writer produces, taken whole when the bytes after
            // the code are already at hand; any other form, or a code cut by
            // the end of a chunk, goes the long way, byte by byte.
            if (const std::uint8_t* ahead = bytes.peek(5)) {
                using decoder_detail::EndsCode;
                const int fore1 = look - '0';
                if (IsAsciiDigit(ahead[0]) && ahead[1] == ',' && IsAsciiDigit(ahead[2]) &&
                    IsAsciiDigit(ahead[3]) && EndsCode(ahead[4])) {
                    colors.Fore = IrcToPalette(fore1 * 10 + (ahead[0] - '0'));
                    colors.Back = IrcToPalette((ahead[2] - '0') * 10 + (ahead[3] - '0'));
                    inCode = false;
                    bytes.skip(4);
                } else if (IsAsciiDigit(ahead[0]) && ahead[1] != ',' && EndsCode(ahead[1])) {
                    colors.Fore = IrcToPalette(fore1 * 10 + (ahead[0] - '0'));
                    inCode = false;
                    bytes.skip(1);
                } else if (!IsAsciiDigit(ahead[0]) && ahead[0] != ',' && EndsCode(ahead[0])) {
                    colors.Fore = IrcToPalette(fore1);
                    inCode = false;
                }
                if (!inCode) {
                    // The byte after the code is placed whatever it is.
                    const int first = bytes.next();
                    cur = placeRun(first, bytes.next());
                    continue;
                }
            }
            break;
        case ByteKind::Comma:
            if (!inCode) {
                put(cur);
            } else if (code.hasComma() || !IsAsciiDigit(look)) {
                code.applyTo(colors);
                inCode = false;
                put(cur);
            } else {
                code.append(',');
            }
            break;
        case ByteKind::Digit:
            if (inCode)
                code.append(static_cast<std::uint8_t>(cur));
            else
                put(cur);
            break;
        case ByteKind::Control:
        case ByteKind::Escape:
            break;
        }
        // A code ends at two characters, or five with a comma: a digit after
        // that is text.
        if (inCode && IsAsciiDigit(look) &&
            (code.hasComma() ? code.length() == 5 : code.length() == 2)) {
            code.applyTo(colors);
            inCode = false;
        }
        cur = look;
    }
}

// Places a decoded cell into Picture; cells past the picture are dropped.
inline void PlaceInPicture(std::int64_t col, std::int64_t row, TextColors colors, std::uint8_t ch) {
    // Compared unsigned, so that the compiler sees SetCell's own test pass
    // and drops it.
    if (static_cast<std::uint64_t>(col) < PictureCols &&
        static_cast<std::uint64_t>(row) < PictureRows)
        SetCell(static_cast<std::int32_t>(col), static_cast<std::int32_t>(row), colors.Fore,
                colors.Back, ch);
}

// Places a run of text into Picture from (col, row) on, as PlaceInPicture
// would place each byte.
inline void PlaceTextInPicture(std::int64_t col, std::int64_t row, TextColors colors,
                               std::span<const std::uint8_t> text) {
    if (static_cast<std::uint64_t>(row) >= PictureRows ||
        static_cast<std::uint64_t>(col) >= PictureCols)
        return;
    const std::size_t count = std::min<std::size_t>(text.size(), PictureCols - col);
    for (std::size_t i = 0; i < count; ++i)
        SetCell(static_cast<std::int32_t>(col + i), static_cast<std::int32_t>(row), colors.Fore,
                colors.Back, text[i]);
}

// The decoder's Place for Picture, by cells and by runs.
struct PictureCellPlacer {
    void operator()(std::int64_t col, std::int64_t row, TextColors colors, std::uint8_t ch) const {
        PlaceInPicture(col, row, colors, ch);
    }
    void run(std::int64_t col, std::int64_t row, TextColors colors,
             std::span<const std::uint8_t> text) const {
        PlaceTextInPicture(col, row, colors, text);
    }
};

} // namespace vellaro
