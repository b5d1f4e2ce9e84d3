/*
 * Converts between Windows-1252 bytes and Unicode, with a table for 0x80 to 0x9F and by plain
 * value elsewhere. The two string functions go byte by byte through the same UTF-8 encoder and
 * differ only in what the undefined bytes become.
 */
#include "platform/Cp1252.h"

#include <array>

namespace vellaro {

namespace {

// 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> high = {
    // clang-format off
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    // clang-format on
};

// Has no four-byte form: the callers here pass nothing above U+FFFD, which fits in three bytes.
// U+20AC, for example, becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += char(ch);
    } else if (ch < 0x800) {
        out += char(0xC0 | (ch >> 6));
        out += char(0x80 | (ch & 0x3F));
    } else {
        out += char(0xE0 | (ch >> 12));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    }
}

} // namespace

bool IsUndefinedCp1252(std::uint8_t byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

char32_t Cp1252ToUnicode(std::uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char32_t(byte);
}

std::optional<std::uint8_t> UnicodeToCp1252(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return std::uint8_t(ch);
    // The table also holds the undefined bytes under their own values, so U+0081 gives 0x81 and
    // each byte survives the way to Unicode and back. U+0080 is not in it and gives nothing.
    for (std::size_t i = 0; i < high.size(); ++i)
        if (high[i] == ch)
            return std::uint8_t(0x80 + i);
    return std::nullopt;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // An estimate, not a limit: byte 0x80 needs three bytes in UTF-8, and the string grows if many
    // such bytes come.
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes)
        appendUtf8(out, Cp1252ToUnicode(std::uint8_t(byte)));
    return out;
}

std::string Cp1252ToShownUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes)
        appendUtf8(out, IsUndefinedCp1252(std::uint8_t(byte))
                            ? U'\uFFFD'
                            : Cp1252ToUnicode(std::uint8_t(byte)));
    return out;
}

} // namespace vellaro
