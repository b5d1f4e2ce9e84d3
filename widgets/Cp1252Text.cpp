/*
 * Converts text in both directions one character at a time, with the code page lookups taken from
 * platform/Cp1252.h.
 */
#include "widgets/Cp1252Text.h"

#include <QList>

#include "platform/Cp1252.h"

namespace vellaro {

QString Cp1252ToQString(std::string_view bytes) {
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char byte : bytes)
        text += QChar(char16_t(Cp1252ToUnicode(std::uint8_t(byte))));
    return text;
}

std::string QStringToCp1252(const QString& text, Unmapped unmapped) {
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    // Going through UCS-4 makes a surrogate pair one code point, so an emoji yields one question
    // mark, not two.
    for (const char32_t ch : text.toUcs4()) {
        if (const auto byte = UnicodeToCp1252(ch))
            bytes += char(*byte);
        else if (unmapped == Unmapped::Question)
            bytes += '?';
    }
    return bytes;
}

} // namespace vellaro
