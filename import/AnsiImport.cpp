/*
 * Turns the bytes of an ANSI art file into a picture of cells by playing them through a small
 * terminal. The SAUCE record is looked up first, since it gives the width to wrap at, whether
 * blink means a bright background, and how many bytes are text. One interpreter then walks those
 * bytes once: escape sequences move the cursor or change the current colours, and other bytes draw
 * a cell with the colours in force at that moment. Cells and the tally of approximated colours
 * gather in the canvas, whose result is returned at the end.
 */
#include "import/AnsiImport.h"

#include <algorithm>
#include <array>

#include "import/CellCharacter.h"
#include "import/Cp437.h"
#include "import/NearestColor.h"
#include "import/Sauce.h"

namespace vellaro {

namespace {

constexpr std::uint8_t Escape = 0x1B;
constexpr std::uint8_t EndOfText = 0x1A; // ^Z
constexpr int DefaultWidth = 80;
constexpr std::uint8_t DefaultFore = 7; // silver
constexpr std::uint8_t DefaultBack = 0; // black
// Parameters past this many are read and ignored; each saturates at
// MaxParameter, so that a long or huge sequence costs no memory.
constexpr std::size_t MaxParameters = 32;
// Low enough that another digit cannot overflow an int: 65535 * 10 + 9 is 655359.
constexpr int MaxParameter = 65535;

// One colour of the graphic rendition: a palette index, and whether bold (or
// blink) may brighten it, as it may the eight basic colours only.
struct RenditionColor {
    std::uint8_t index;
    bool basic;
};

class AnsiInterpreter {
public:
    // A width of 0 in the record counts as none given, so the picture wraps at 80 columns.
    AnsiInterpreter(const SauceRecord& sauce, ImportOffset offset)
        : canvas_(offset.col, offset.row, TCharCell{DefaultFore, DefaultBack, ' '}),
          width_(sauce.width ? sauce.width : DefaultWidth), ice_(sauce.iceColors) {}

    ImportResult run(std::span<const std::uint8_t> text) {
        std::size_t i = 0;
        while (i < text.size()) {
            const std::uint8_t byte = text[i++];
            switch (byte) {
            case EndOfText:
                return canvas_.result();
            case Escape:
                i = sequence(text, i);
                break;
            case '\r':
                col_ = 0;
                break;
            case '\n':
                // LF also returns to column 0, so text with bare LFs does not drift to the right.
                col_ = 0;
                ++row_;
                break;
            case '\t':
                // Goes to the next multiple of 8, short of wrapping: at width 80, column 5 goes to
                // 8, column 8 to 16 and column 76 to 79.
                col_ = std::min<std::int64_t>((col_ / 8 + 1) * 8, width_ - 1);
                break;
            case '\b':
                col_ = std::max<std::int64_t>(col_ - 1, 0);
                break;
            case 0:
            case '\a':
                break;
            default:
                // Other control bytes are drawn too, through their CP437 characters.
                put(ToCellCharacter(Cp437ToUnicode(byte)));
            }
        }
        return canvas_.result();
    }

private:
    // The sequence after an ESC at text[i - 1]; returns where text goes on.
    std::size_t sequence(std::span<const std::uint8_t> text, std::size_t i) {
        if (i == text.size())
            return i;
        if (text[i] != '[') {
            // ESC, intermediates, a final byte; anything else ends it unread.
            std::size_t j = i;
            while (j < text.size() && text[j] >= 0x20 && text[j] <= 0x2F)
                ++j;
            // ESC ( B is skipped whole. In ESC ESC [ the second ESC is left unread, so that it
            // starts a sequence of its own.
            return j < text.size() && text[j] >= 0x30 && text[j] <= 0x7E ? j + 1 : j;
        }
        std::size_t j = i + 1;
        std::array<int, MaxParameters> parameters{};
        std::size_t count = 0;
        bool plain = true; // digits and semicolons only
        for (; j < text.size() && text[j] >= 0x30 && text[j] <= 0x3F; ++j) {
            const std::uint8_t ch = text[j];
            if (ch >= '0' && ch <= '9') {
                if (count < MaxParameters)
                    parameters[count] = std::min(parameters[count] * 10 + (ch - '0'), MaxParameter);
            } else if (ch == ';') {
                ++count;
            } else {
                // A private sequence such as ESC [ ? 7 h is still read to its final byte, so none
                // of it is drawn, but it has no effect.
                plain = false;
            }
        }
        // Semicolons separate parameters, so there is one more than was counted. ESC [ m thus
        // gives a single 0, which resets the rendition.
        const std::size_t given = std::min(count + 1, MaxParameters);
        while (j < text.size() && text[j] >= 0x20 && text[j] <= 0x2F) {
            plain = false;
            ++j;
        }
        if (j == text.size() || text[j] < 0x40 || text[j] > 0x7E)
            return j; // cut short: skipped, the byte that cut it read as usual
        if (plain)
            control(text[j], std::span<const int>(parameters.data(), given));
        return j + 1;
    }

    void control(std::uint8_t final, std::span<const int> p) {
        const auto at = [&](std::size_t n) { return n < p.size() ? p[n] : 0; };
        // A count left out or given as 0 moves by one.
        const std::int64_t count = std::max(at(0), 1);
        switch (final) {
        case 'm':
            rendition(p);
            break;
        case 'A':
            row_ = std::max<std::int64_t>(row_ - count, 0);
            break;
        case 'B':
            // Rows have no lower bound here, while the column stays within 0 to width_ - 1.
            row_ += count;
            break;
        case 'C':
            col_ = std::min<std::int64_t>(col_ + count, width_ - 1);
            break;
        case 'D':
            col_ = std::max<std::int64_t>(col_ - count, 0);
            break;
        case 'H':
        case 'f':
            // Positions in the sequence count from 1: ESC [ ; 5 H gives the parameters 0 and 5,
            // hence row 0, column 4.
            row_ = std::max(at(0), 1) - 1;
            col_ = std::min<std::int64_t>(std::max(at(1), 1) - 1, width_ - 1);
            break;
        case 's':
            savedCol_ = col_;
            savedRow_ = row_;
            break;
        case 'u':
            col_ = savedCol_;
            row_ = savedRow_;
            break;
        default:
            break;
        }
    }

    void rendition(std::span<const int> p) {
        for (std::size_t n = 0; n < p.size(); ++n) {
            const int code = p[n];
            if (code == 0) {
                fore_ = {DefaultFore, true};
                back_ = {DefaultBack, true};
                bold_ = blink_ = reverse_ = false;
            } else if (code == 1) {
                bold_ = true;
            } else if (code == 5) {
                blink_ = true;
            } else if (code == 7) {
                reverse_ = true;
            } else if (code == 22) {
                bold_ = false;
            } else if (code == 25) {
                blink_ = false;
            } else if (code == 27) {
                reverse_ = false;
            } else if (code >= 30 && code <= 37) {
                fore_ = {std::uint8_t(code - 30), true};
            } else if (code == 39) {
                fore_ = {DefaultFore, true};
            } else if (code >= 40 && code <= 47) {
                back_ = {std::uint8_t(code - 40), true};
            } else if (code == 49) {
                back_ = {DefaultBack, true};
            } else if (code >= 90 && code <= 97) {
                fore_ = {std::uint8_t(code - 90 + 8), false};
            } else if (code >= 100 && code <= 107) {
                back_ = {std::uint8_t(code - 100 + 8), false};
            } else if (code == 38 || code == 48) {
                RenditionColor& target = code == 38 ? fore_ : back_;
                if (n + 2 < p.size() && p[n + 1] == 5) {
                    target = extended(TerminalColor(std::uint8_t(std::min(p[n + 2], 255))),
                                      p[n + 2] < 16);
                    // Steps over the colour's own parameters, lest they be read as codes: in
                    // 38;5;196;1 the 5 is not blink, and the next code read is the 1, bold.
                    n += 2;
                } else if (n + 4 < p.size() && p[n + 1] == 2) {
                    const auto level = [&](std::size_t k) { return std::min(p[k], 255); };
                    target = extended(TRgb(level(n + 2) << 16 | level(n + 3) << 8 | level(n + 4)),
                                      false);
                    n += 4;
                } else {
                    // What earlier parameters of the same sequence set stays in force.
                    return; // its colour is not given: the rest cannot be told apart
                }
            }
        }
    }

    // A colour given by number or RGB, as the nearest of the sixteen; one of
    // the sixteen themselves (numbers 0-15) is no approximation.
    RenditionColor extended(TRgb rgb, bool sixteen) {
        const NearestColor nearest = NearestPaletteColor(rgb);
        // Counted once for each sequence that sets such a colour, however many cells are then
        // drawn in it.
        if (!sixteen && !nearest.exact)
            ++canvas_.result().nearestColors;
        return {nearest.index, false};
    }

    void put(const CellCharacter& shown) {
        // Nothing is drawn and the cursor stays where it is.
        if (shown.kind == CellCharacter::Kind::None)
            return;
        std::uint8_t fore = fore_.index;
        std::uint8_t back = back_.index;
        // Brightening waits until a cell is drawn, so 1;34 and 34;1 look the same, and code 22
        // brings the basic colour back.
        if (bold_ && fore_.basic && fore < 8)
            fore += 8;
        // Without the iCE flag, blink leaves the cell unchanged.
        if (blink_ && ice_ && back_.basic && back < 8)
            back += 8;
        // Swapped after brightening, so bold follows the foreground colour: 1;31;7 makes 9 on 0,
        // drawn as 0 on 9.
        if (reverse_)
            std::swap(fore, back);
        canvas_.place(col_, row_, canvas_.cellFor(shown, fore, back));
        // Wraps as soon as the last column is filled, so a line break right after a full row moves
        // down one row more.
        if (++col_ >= width_) {
            col_ = 0;
            ++row_;
        }
    }

    ImportCanvas canvas_;
    const int width_;
    const bool ice_;
    std::int64_t col_ = 0;
    std::int64_t row_ = 0;
    // One saved position, not a stack; a restore with nothing saved goes to the top left.
    std::int64_t savedCol_ = 0;
    std::int64_t savedRow_ = 0;
    RenditionColor fore_{DefaultFore, true};
    RenditionColor back_{DefaultBack, true};
    bool bold_ = false;
    bool blink_ = false;
    bool reverse_ = false;
};

} // namespace

ImportResult ImportAnsi(std::span<const std::uint8_t> bytes, ImportOffset offset) {
    const SauceRecord sauce = FindSauce(bytes);
    // Cutting the span at textSize keeps whatever follows the text from being drawn.
    return AnsiInterpreter(sauce, offset).run(bytes.first(sauce.textSize));
}

} // namespace vellaro
