/*
 * Feeds a code text byte by byte to a ColorCode, then applies it once.
 */
#include "textfile/ColorCode.h"

namespace vellaro {

void ApplyColorCode(std::string_view Code, TextColors& colors) {
    ColorCode code;
    for (const char ch : Code)
        code.append(static_cast<std::uint8_t>(ch));
    code.applyTo(colors);
}

} // namespace vellaro
