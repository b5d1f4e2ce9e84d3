#pragma once

#include <cstdint>
#include <string>

#include "picture/Picture.h"
#include "platform/AsciiText.h"
#include "platform/IrcFormattingBytes.h"

namespace vellaro::test {

// The colour text reader's rules written out plainly, one byte at a time and
// with the code text kept as text, as an oracle for the product's reader,
// whose fast paths must give the same cells. Returns the picture read from a
// cleared one. Reading stops once a line feed takes the row past the
// picture's last; taken, when given, receives how many bytes were read by
// then, a byte of look-ahead included.
inline TCellPicture ReferenceRead(const std::string& bytes, bool ansi,
                                  std::size_t* taken = nullptr) {
    static constexpr std::uint8_t fromIrc[16] = {15, 0,  4, 2,  9,  1,  5, 3,
                                                 11, 10, 6, 14, 12, 13, 8, 7};
    TCellPicture picture;
    for (auto& column : picture)
        column.fill(TCharCell{0, 15, 32});

    std::uint8_t fore = ansi ? 7 : 0, back = ansi ? 0 : 15;
    std::string code;
    bool inCode = false;
    long long col = 0, row = 0;
    std::size_t pos = 0;
    const auto read = [&]() -> int { return pos < bytes.size() ? std::uint8_t(bytes[pos++]) : 0; };
    const auto atEnd = [&] { return pos >= bytes.size(); };
    const auto value = [](const std::string& part) {
        std::size_t i = 0;
        while (i < part.size() && part[i] == ' ')
            ++i;
        unsigned v = 0;
        while (i < part.size() && IsAsciiDigit(part[i]))
            v = (v * 10 + unsigned(part[i++] - '0')) & 0xFF;
        return fromIrc[v & 0x0F];
    };
    const auto apply = [&] {
        if (code.empty()) {
            fore = 0;
            back = 15;
            return;
        }
        const auto comma = code.find(',');
        const std::string first = code.substr(0, comma);
        const std::string second = comma == std::string::npos ? "" : code.substr(comma + 1);
        if (!first.empty())
            fore = value(first);
        if (!second.empty())
            back = value(second);
    };
    const auto place = [&](int ch) {
        if (col < PictureCols && row < PictureRows)
            picture[col][row] = TCharCell{fore, back, std::uint8_t(ch)};
        ++col;
    };

    int cur = read();
    while (cur != 0) {
        int look = read();
        if (cur == 10) {
            col = 0;
            if (++row == PictureRows)
                break;
            if (!ansi) {
                fore = 0;
                back = 15;
            }
        } else {
            if (cur == 27 && ansi) {
                code.clear();
                cur = look;
                while (cur < 'A' && !atEnd()) {
                    code += char(cur);
                    cur = read();
                }
                look = read();
            }
            if (cur == IrcColorByte) {
                code.clear();
                if (IsAsciiDigit(look))
                    inCode = true;
                else
                    apply();
            } else if (cur == ',') {
                if (!inCode) {
                    place(cur);
                } else if (code.find(',') != std::string::npos || !IsAsciiDigit(look)) {
                    apply();
                    inCode = false;
                    place(cur);
                } else {
                    code += ',';
                }
            } else if (IsAsciiDigit(cur)) {
                if (inCode)
                    code += char(cur);
                else
                    place(cur);
            } else if (cur >= 32) {
                if (inCode) {
                    apply();
                    inCode = false;
                }
                place(cur);
            }
        }
        const bool comma = code.find(',') != std::string::npos;
        if (inCode && IsAsciiDigit(look) && code.size() == (comma ? 5u : 2u)) {
            apply();
            inCode = false;
        }
        cur = look;
    }
    if (taken)
        *taken = pos;
    return picture;
}

} // namespace vellaro::test
