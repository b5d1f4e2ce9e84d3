/*
 * Reads IRC art in one pass and draws it on an ImportCanvas. The encoding is settled first; then a
 * loop takes one character at a time, which either changes the colours, reversal or position, or
 * is put as a cell in the present ones. Colour codes have no end mark, so the loop reads through a
 * small look-ahead that lets a code be examined before it is taken.
 */
#include "import/IrcImport.h"

#include <array>

#include "import/CellCharacter.h"
#include "import/NearestColor.h"
#include "import/TextDecoding.h"

namespace vellaro {

namespace {

// The formatting characters, as clients read them.
constexpr std::int32_t ColorChar = 0x03;
constexpr std::int32_t HexColorChar = 0x04;
constexpr std::int32_t ResetChar = 0x0F;
constexpr std::int32_t ReverseChar = 0x16;

constexpr std::uint8_t DefaultFore = 0;  // black
constexpr std::uint8_t DefaultBack = 15; // white
constexpr int DefaultColorNumber = 99;

// Characters with a look-ahead of a few: enough for ^D RRGGBB,RRGGBB.
class Lookahead {
public:
    explicit Lookahead(TextDecoder decoder) : decoder_(decoder) {}

    // The character n places ahead (0: the next), -1 past the end.
    std::int32_t peek(std::size_t n) {
        // Reads from the decoder only as far as asked. The ring holds 16 characters, so n must
        // stay below 16; the furthest use is hexColor(1), which looks 6 ahead.
        while (count_ <= n) {
            ring_[(first_ + count_) % ring_.size()] = decoder_.next();
            ++count_;
        }
        return ring_[(first_ + n) % ring_.size()];
    }
    std::int32_t take() {
        // The peek makes sure that at least one character is buffered, so count_ cannot fall below
        // zero.
        const std::int32_t ch = peek(0);
        first_ = (first_ + 1) % ring_.size();
        --count_;
        return ch;
    }
    void skip(std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
            take();
    }

private:
    TextDecoder decoder_;
    std::array<std::int32_t, 16> ring_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

bool isDigit(std::int32_t ch) {
    return ch >= '0' && ch <= '9';
}

int hexValue(std::int32_t ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// Good for one run: the input is used up and the position and colours are left where the text
// ended.
class IrcInterpreter {
public:
    IrcInterpreter(std::span<const std::uint8_t> text, TextEncoding encoding, ImportOffset offset)
        : in_(TextDecoder(text, encoding)), cp1252_(encoding == TextEncoding::Cp1252),
          canvas_(offset.col, offset.row, TCharCell{DefaultFore, DefaultBack, ' '}) {}

    ImportResult run() {
        for (std::int32_t ch = in_.take(); ch >= 0; ch = in_.take()) {
            switch (ch) {
            case '\n':
                // The CR of a CR LF pair is dropped further down, so the pair moves one row only.
                col_ = 0;
                ++row_;
                resetColors();
                break;
            case ColorChar:
                colorCode();
                break;
            case HexColorChar:
                hexColorCode();
                break;
            case ResetChar:
                resetColors();
                break;
            case ReverseChar:
                reverse_ = !reverse_;
                break;
            default:
                if (ch < 0x20)
                    break; // bold, italics and the rest, CR, other controls
                // DEL gets this far: it takes a cell in Windows-1252 text but none in Unicode
                // text.
                put(cp1252_ ? cp1252Cell(std::uint8_t(ch)) : ToCellCharacter(char32_t(ch)));
            }
        }
        return canvas_.result();
    }

private:
    static CellCharacter cp1252Cell(std::uint8_t byte) {
        // Every byte of the code page is a cell as it is; DEL too, as the
        // editor places it.
        return {CellCharacter::Kind::Exact, byte};
    }

    void resetColors() {
        // Ends reversal too, unlike a colour code without a number, which leaves reverse_ alone.
        fore_ = DefaultFore;
        back_ = DefaultBack;
        reverse_ = false;
    }

    // Up to two digits at the look-ahead, taken; -1 when there are none.
    int colorNumber() {
        if (!isDigit(in_.peek(0)))
            return -1;
        // A third digit is text: after ^C, "123" chooses 12 and shows "3". "04" is 4, so a leading
        // zero parts a colour from a digit that follows.
        int number = in_.take() - '0';
        if (isDigit(in_.peek(0)))
            number = number * 10 + (in_.take() - '0');
        return number;
    }

    std::uint8_t colorOf(int number, std::uint8_t byDefault) {
        // Tested first, as 99 has no entry among the extended colours. Two digits cannot go
        // higher.
        if (number == DefaultColorNumber)
            return byDefault;
        if (number < 16)
            return IrcToPalette(std::uint32_t(number));
        return nearest(IrcExtendedColor(std::uint8_t(number)));
    }

    std::uint8_t nearest(TRgb rgb) {
        const NearestColor color = NearestPaletteColor(rgb);
        if (!color.exact)
            ++canvas_.result().nearestColors;
        return color.index;
    }

    void colorCode() {
        const int fore = colorNumber();
        if (fore < 0) {
            fore_ = DefaultFore;
            back_ = DefaultBack;
            return;
        }
        fore_ = colorOf(fore, DefaultFore);
        // The comma belongs to the code only when a digit follows; in "^C4, hello" it is shown.
        // Without a second number the background stays as it was.
        if (in_.peek(0) == ',' && isDigit(in_.peek(1))) {
            in_.take();
            back_ = colorOf(colorNumber(), DefaultBack);
        }
    }

    // Six hex digits at look-ahead offset from, or -1.
    std::int64_t hexColor(std::size_t from) {
        std::int64_t rgb = 0;
        for (std::size_t k = 0; k < 6; ++k) {
            // Digits are only peeked at, so when one is missing nothing has been taken and the
            // characters show as text.
            const int digit = hexValue(in_.peek(from + k));
            if (digit < 0)
                return -1;
            rgb = rgb << 4 | digit;
        }
        return rgb;
    }

    void hexColorCode() {
        const std::int64_t fore = hexColor(0);
        if (fore < 0) {
            fore_ = DefaultFore;
            back_ = DefaultBack;
            return;
        }
        in_.skip(6);
        fore_ = nearest(TRgb(fore));
        if (in_.peek(0) == ',') {
            // Peeks past the comma, then takes the comma and six digits together or leaves them
            // all as text.
            if (const std::int64_t back = hexColor(1); back >= 0) {
                in_.skip(7);
                back_ = nearest(TRgb(back));
            }
        }
    }

    void put(const CellCharacter& shown) {
        if (shown.kind == CellCharacter::Kind::None)
            return;
        // Colours are swapped only while drawing; fore_ and back_ keep what the codes chose, so a
        // second ^V restores them.
        const TCharCell cell =
            canvas_.cellFor(shown, reverse_ ? back_ : fore_, reverse_ ? fore_ : back_);
        canvas_.place(col_++, row_, cell);
        // The added cell repeats the colours of the first, so the background runs on across a wide
        // character.
        for (int extra = 1; extra < shown.width; ++extra)
            canvas_.place(col_++, row_, TCharCell{cell.Fore, cell.Back, ' '});
    }

    Lookahead in_;
    const bool cp1252_;
    ImportCanvas canvas_;
    std::int64_t col_ = 0;
    std::int64_t row_ = 0;
    std::uint8_t fore_ = DefaultFore;
    std::uint8_t back_ = DefaultBack;
    bool reverse_ = false;
};

} // namespace

ImportResult ImportIrc(std::span<const std::uint8_t> bytes, ImportOffset offset) {
    std::size_t bomSize = 0;
    const TextEncoding encoding = DetectTextEncoding(bytes, bomSize);
    // The byte-order mark is cut off so that it is not decoded as text.
    return IrcInterpreter(bytes.subspan(bomSize), encoding, offset).run();
}

} // namespace vellaro
