/*
 * Finds how one Unicode character shows in a cell, by a chain of tests in which the first match
 * wins: characters without a cell, bytes of Windows-1252, block elements, box drawing, wide and
 * narrow spaces, a table of look-alikes, and last the question mark. The order matters, as the
 * later tests rely on the earlier ones having taken their characters. The tables are constant and
 * nothing is remembered between calls.
 */
#include "import/CellCharacter.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/Cp1252.h"

namespace vellaro {

namespace {

using Kind = CellCharacter::Kind;

// How much of the cell each block element U+2580-U+259F covers with its
// foreground, in eighths.
constexpr std::array<std::uint8_t, 32> blockCoverage = {
    // clang-format off
    4, 1, 2, 3, 4, 5, 6, 7,  // upper half, lower 1/8 ... 7/8
    8, 7, 6, 5, 4, 3, 2, 1,  // full, left 7/8 ... 1/8
    4, 2, 4, 6, 1, 1, 2, 2,  // right half, light/medium/dark shade, upper 1/8, right 1/8, quadrants
    2, 6, 4, 6, 6, 2, 4, 6,  // quadrants
    // clang-format on
};

// shown is a byte of Windows-1252, not a code point, which is why some rows give a number such as
// 0x95.
struct LookAlike {
    char32_t ch;
    std::uint8_t shown;
};

// Characters of code page 437 and nearby symbols that Windows-1252 lacks, and
// the byte that looks most like each; sorted by ch.
constexpr LookAlike lookAlikes[] = {
    // clang-format off
    {U'\u0393', 'G'}, {U'\u0398', 'O'}, {U'\u03A3', 'S'}, {U'\u03A6', 'F'}, {U'\u03A9', 'O'},
    {U'\u03B1', 'a'}, {U'\u03B4', 'd'}, {U'\u03B5', 'e'}, {U'\u03C0', 'n'}, {U'\u03C3', 's'},
    {U'\u03C4', 't'}, {U'\u03C6', 'f'},
    {U'\u2010', '-'}, {U'\u2011', '-'}, {U'\u2012', '-'}, {U'\u2015', '-'}, {U'\u2032', '\''},
    {U'\u2033', '"'}, {U'\u203C', '!'}, {U'\u207F', 'n'}, {U'\u20A7', 'P'},
    {U'\u2190', '<'}, {U'\u2191', '^'}, {U'\u2192', '>'}, {U'\u2193', 'v'}, {U'\u2194', '-'},
    {U'\u2195', '|'}, {U'\u21A8', '|'},
    {U'\u2219', 0xB7}, {U'\u221A', 'v'}, {U'\u221E', '8'}, {U'\u221F', 'L'}, {U'\u2229', 'n'},
    {U'\u2248', '~'}, {U'\u2261', '='}, {U'\u2264', '<'}, {U'\u2265', '>'},
    {U'\u2302', '^'}, {U'\u2310', 0xAC}, {U'\u2320', '|'}, {U'\u2321', '|'},
    {U'\u25A0', '#'}, {U'\u25AC', '-'}, {U'\u25B2', '^'}, {U'\u25B6', '>'}, {U'\u25BA', '>'},
    {U'\u25BC', 'v'}, {U'\u25C0', '<'}, {U'\u25C4', '<'}, {U'\u25CB', 'o'}, {U'\u25CF', 0x95},
    {U'\u25D8', 0x95}, {U'\u25D9', 'o'},
    {U'\u263A', 'o'}, {U'\u263B', 'o'}, {U'\u263C', '*'}, {U'\u2660', '*'}, {U'\u2663', '*'},
    {U'\u2665', '*'}, {U'\u2666', '*'},
    // clang-format on
};

// Box drawing U+2500-U+257F: its lines as "-", "|", "/", "\" or "X", every
// corner and junction as "+".
std::uint8_t boxDrawing(char32_t ch) {
    // Only straight lines, whole, dashed or half, and the diagonals are listed. The default takes
    // whatever else comes, even a character outside the range, so the caller must check the range
    // first.
    switch (ch) {
    case U'\u2500':
    case U'\u2501':
    case U'\u2504':
    case U'\u2505':
    case U'\u2508':
    case U'\u2509':
    case U'\u254C':
    case U'\u254D':
    case U'\u2550':
    case U'\u2574':
    case U'\u2576':
    case U'\u2578':
    case U'\u257A':
    case U'\u257C':
    case U'\u257E':
        return '-';
    case U'\u2502':
    case U'\u2503':
    case U'\u2506':
    case U'\u2507':
    case U'\u250A':
    case U'\u250B':
    case U'\u254E':
    case U'\u254F':
    case U'\u2551':
    case U'\u2575':
    case U'\u2577':
    case U'\u2579':
    case U'\u257B':
    case U'\u257D':
    case U'\u257F':
        return '|';
    case U'\u2571':
        return '/';
    case U'\u2572':
        return '\\';
    case U'\u2573':
        return 'X';
    default:
        return '+';
    }
}

bool invisible(char32_t ch) {
    // DEL and the controls up to 0x9F, zero-width characters and direction marks, the word joiner,
    // the byte-order mark and the variation selectors. An emoji followed by U+FE0F thus takes the
    // cells of the emoji alone.
    return ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || (ch >= 0x200B && ch <= 0x200F) ||
           ch == 0x2060 || ch == 0xFEFF || (ch >= 0xFE00 && ch <= 0xFE0F);
}

// Shown twice as wide by IRC clients: the wide East Asian ranges and emoji.
bool wide(char32_t ch) {
    // U+303F is left out because it is a narrow character inside a wide range. U+3000 lies in that
    // range too, but ToCellCharacter has answered for it before it asks here.
    return (ch >= 0x1100 && ch <= 0x115F) || (ch >= 0x2E80 && ch <= 0xA4CF && ch != 0x303F) ||
           (ch >= 0xAC00 && ch <= 0xD7A3) || (ch >= 0xF900 && ch <= 0xFAFF) ||
           (ch >= 0xFE30 && ch <= 0xFE4F) || (ch >= 0xFF00 && ch <= 0xFF60) ||
           (ch >= 0xFFE0 && ch <= 0xFFE6) || (ch >= 0x1F300 && ch <= 0x1FAFF) ||
           (ch >= 0x20000 && ch <= 0x3FFFD);
}

} // namespace

CellCharacter ToCellCharacter(char32_t ch) {
    // Tested before the code page, so that a control takes no cell even where the code page has a
    // byte for it. The default CellCharacter has the kind None; its width of 1 means nothing then.
    if (invisible(ch))
        return {};
    // A byte that the code page leaves undefined is refused, and the character goes on to the
    // tests below.
    if (const auto byte = UnicodeToCp1252(ch); byte && !IsUndefinedCp1252(*byte))
        return {Kind::Exact, *byte};
    // Half the cell is enough for the foreground: U+2584, the lower half, has 4 eighths and takes
    // it, while U+2591, the light shade, has 2 and keeps the background.
    if (ch >= 0x2580 && ch <= 0x259F)
        return {Kind::Block, ' ', blockCoverage[ch - 0x2580] >= 4};
    if (ch >= 0x2500 && ch <= 0x257F)
        return {Kind::StandIn, boxDrawing(ch)};
    // Without this test these spaces would reach the last line and show as a question mark.
    if ((ch >= 0x2000 && ch <= 0x200A) || ch == 0x3000)
        return {Kind::StandIn, ' ', false, std::uint8_t(ch == 0x3000 ? 2 : 1)};
    // The binary search needs the table sorted by ch; a row added out of order can be missed, and
    // its character then shows as a question mark.
    const auto found = std::lower_bound(std::begin(lookAlikes), std::end(lookAlikes), ch,
                                        [](const LookAlike& a, char32_t c) { return a.ch < c; });
    // The search gives the first row not below ch, which may be another character's: U+2196 lands
    // on the row of U+21A8 and must not take its look.
    if (found != std::end(lookAlikes) && found->ch == ch)
        return {Kind::StandIn, found->shown};
    // Width 2 is asked for only here, so a character with a look-alike takes one cell. U+4E2D
    // becomes a question mark of width 2.
    return {Kind::StandIn, GenericStandIn, false, std::uint8_t(wide(ch) ? 2 : 1)};
}

std::ostream& operator<<(std::ostream& out, CellCharacter::Kind kind) {
    switch (kind) {
    case CellCharacter::Kind::Exact:
        return out << "Exact";
    case CellCharacter::Kind::StandIn:
        return out << "StandIn";
    case CellCharacter::Kind::Block:
        return out << "Block";
    case CellCharacter::Kind::None:
        return out << "None";
    }
    // Reached by a value that names no kind. The cast is needed since an enum class does not turn
    // into a number by itself.
    return out << "Kind(" << int(kind) << ")";
}

} // namespace vellaro
