/*
 * Builds the windows' font anew on each call, with a style hint for font substitution.
 */
#include "ui/FormFont.h"

namespace vellaro {

QFont FormFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

} // namespace vellaro
