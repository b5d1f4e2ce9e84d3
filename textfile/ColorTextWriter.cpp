/*
 * Turns picture cells into IRC colour text and saves it. EncodePictureText builds the whole text
 * in memory, tracking the last colours written in each row so that a code appears only where they
 * change. WritePictureText feeds it Picture and SelectionRect and passes the result to a
 * ReplacingFile, which takes effect through commit.
 */
#include "textfile/ColorTextWriter.h"

#include "picture/Palette.h"
#include "platform/AsciiText.h"
#include "platform/IrcFormattingBytes.h"
#include "platform/Messages.h"
#include "platform/ReplacingFile.h"

namespace vellaro {

namespace {

// Writes two digits even for small numbers (3 gives "03"), so that a digit in the cell itself
// cannot be read as part of the colour number.
void appendIrcNumber(std::string& out, std::uint8_t paletteIndex) {
    const std::uint8_t irc = PaletteToIrc(paletteIndex);
    out += char('0' + irc / 10);
    out += char('0' + irc % 10);
}

} // namespace

std::string EncodePictureText(const TCellPicture& picture, const TCellRect& rect) {
    const TCellRect area = ClipToPicture(rect);

    std::string out;
    for (std::int32_t row = area.Top; row <= area.Bottom; ++row) {
        // Each row starts over from foreground 0 on background 15, so its codes do not depend on
        // the row above. A row wholly in these colours gets no code at all.
        std::uint8_t prevFore = 0;
        std::uint8_t prevBack = 15;
        for (std::int32_t col = area.Left; col <= area.Right; ++col) {
            const TCharCell& cell = picture[col][row];
            const std::uint8_t f = cell.Fore;
            const std::uint8_t b = cell.Back;
            // A digit after a bare code byte, or a comma after a short code,
            // would be read back as part of the code: those cells get the full
            // form, which ends where the reader expects it to.
            if (b != prevBack) {
                out += IrcColorByte;
                // Going back to 0 on 15 before "A" takes the code byte alone; before "7" it takes
                // the full form, as the 7 would otherwise be read as a colour.
                const bool bareReset = f == 0 && b == 15 && !IsAsciiDigit(cell.Ch);
                if (!bareReset) {
                    appendIrcNumber(out, f);
                    out += ',';
                    appendIrcNumber(out, b);
                }
            } else if (f != prevFore) {
                out += IrcColorByte;
                appendIrcNumber(out, f);
                // The background is unchanged here and is repeated only to close the code: a bare
                // foreground followed by a "," cell would look like the start of a background.
                if (cell.Ch == ',') {
                    out += ',';
                    appendIrcNumber(out, b);
                }
            }
            out += char(cell.Ch);
            prevFore = f;
            prevBack = b;
        }
        out += "\r\n";
    }
    return out;
}

bool WritePictureText(const std::string& FileName) {
    const std::string text = EncodePictureText(Picture, SelectionRect);
    ReplacingFile file;
    // Only a failed open becomes a message and false; an IoError from the steps after it goes on
    // to the caller.
    if (file.open(FileName) != 0) {
        ShowErrorMessage("File creation recused by Operating System.");
        return false;
    }
    file.write(text);
    file.commit();
    return true;
}

} // namespace vellaro
