#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace vellaro {

// The one pair of conversions between the program's text (the settings, the
// picture's characters), which is Windows-1252 bytes, and the text of a Qt
// control. Every byte has a character, so a text shown and handed back
// unchanged keeps its bytes.

// Windows-1252 bytes as a control shows them, one character a byte.
QString Cp1252ToQString(std::string_view bytes);

// What to make of a character the code page lacks.
enum class Unmapped {
    Question, // "?", as Windows reads an edit field as ANSI text
    Drop,     // nothing, as for a key typed into the picture
};

// A control's text as Windows-1252 bytes, one byte a character.
std::string QStringToCp1252(const QString& text, Unmapped unmapped = Unmapped::Question);

} // namespace vellaro
