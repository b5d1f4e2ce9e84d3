#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vellaro {

// The settings and the DDE command hold text in the 8-bit code page
// (Windows-1252); the edit fields show it as Unicode.

// The field's text in the code page. A character the code page lacks
// becomes "?", as it does when an edit field's text is read as ANSI text.
std::string AnsiText(const QString& text);

// Code page text as an edit field shows it.
QString FromAnsiText(std::string_view bytes);

} // namespace vellaro
