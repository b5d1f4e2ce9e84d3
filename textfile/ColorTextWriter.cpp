/*
 * Turns a rectangle of cells into text with IRC colour codes and saves it. The encoder carries the
 * colours of the previous cell along each row and writes a code only where they change. Saving
 * encodes the whole text in memory first, then opens, writes and commits the file.
 */
#include "textfile/ColorTextWriter.h"

#include "picture/Palette.h"
#include "platform/Messages.h"
#include "platform/ReplacingFile.h"

namespace vellaro {

namespace {

constexpr char ColorByte = 3;

// Two digits in each case, so 4 becomes "04" and a digit in the cell that follows cannot join the
// number.
void appendIrcNumber(std::string& out, std::uint8_t paletteIndex) {
    const std::uint8_t irc = PaletteToIrc(paletteIndex);
    out += char('0' + irc / 10);
    out += char('0' + irc % 10);
}

bool isDigit(std::uint8_t ch) {
    return ch >= '0' && ch <= '9';
}

} // namespace

std::string EncodePictureText(const TCellPicture& picture, const TCellRect& rect) {
    const TCellRect area = ClipToPicture(rect);

    std::string out;
    for (std::int32_t row = area.Top; row <= area.Bottom; ++row) {
        // Each row starts again from 0 on 15, the pair a bare code byte returns to, so a row
        // wholly in those colours carries no codes.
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
                out += ColorByte;
                const bool bareReset = f == 0 && b == 15 && !isDigit(cell.Ch);
                if (!bareReset) {
                    appendIrcNumber(out, f);
                    out += ',';
                    appendIrcNumber(out, b);
                }
            } else if (f != prevFore) {
                // The short form leaves the background as it stands, which is why it serves only
                // when b is unchanged.
                out += ColorByte;
                appendIrcNumber(out, f);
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
    if (file.open(FileName) != 0) {
        ShowErrorMessage("File creation recused by Operating System.");
        return false;
    }
    file.write(text);
    // An exception from write() skips this step, so a partial text is not committed.
    file.commit();
    return true;
}

} // namespace vellaro
