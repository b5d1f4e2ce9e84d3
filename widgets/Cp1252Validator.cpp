/*
 * Filters text in place: validate() rewrites both the input and the cursor position, then returns
 * Acceptable whatever came in, so an edit loses characters rather than being refused.
 */
#include "widgets/Cp1252Validator.h"

#include "platform/Cp1252.h"

namespace vellaro {

QValidator::State Cp1252Validator::validate(QString& input, int& pos) const {
    QString kept;
    kept.reserve(input.size());
    int keptPos = pos;
    for (qsizetype at = 0; at < input.size();) {
        // A surrogate pair is one character, kept or dropped whole.
        const qsizetype length = input.at(at).isHighSurrogate() && at + 1 < input.size() &&
                                         input.at(at + 1).isLowSurrogate()
                                     ? 2
                                     : 1;
        const char32_t ch = length == 2 ? QChar::surrogateToUcs4(input.at(at), input.at(at + 1))
                                        : input.at(at).unicode();
        // Only characters dropped before the cursor move it back: with "aЖb" and pos 2, the text
        // becomes "ab" and pos 1.
        if (UnicodeToCp1252(ch))
            kept.append(input.mid(at, length));
        else if (at < pos)
            keptPos -= int(length);
        at += length;
    }
    input = kept;
    pos = keptPos;
    return Acceptable;
}

} // namespace vellaro
