/*
 * Converts edit field text to Windows-1252 bytes and back.
 */
#include "ui/AnsiText.h"

#include "platform/Cp1252.h"

#include <QList>

namespace vellaro {

std::string AnsiText(const QString& text) {
    std::string bytes;
    // Goes by code point, so a surrogate pair gives one "?", not two.
    for (const char32_t ch : text.toUcs4())
        bytes += char(UnicodeToCp1252(ch).value_or('?'));
    return bytes;
}

QString FromAnsiText(std::string_view bytes) {
    return QString::fromStdString(Cp1252ToUtf8(bytes));
}

} // namespace vellaro
