#pragma once

#include <cstdint>
#include <ostream>

namespace vellaro {

// How a character of art made elsewhere shows in a cell of the picture, whose
// characters are the bytes of Windows-1252.
struct CellCharacter {
    enum class Kind : std::uint8_t {
        Exact,   // the code page has it: ch
        StandIn, // the code page lacks it: ch is the nearest look-alike, or "?"
        Block,   // a block or shade: a space in one of the cell's colours
        None,    // takes no cell: a control or an invisible formatting character
    };
    Kind kind = Kind::None;
    std::uint8_t ch = ' ';
    // For Block: the space takes the foreground colour (the block covers half
    // the cell or more), else it keeps the background.
    bool foreground = false;
    // Cells taken: 2 for a stand-in of a character that IRC clients show
    // twice as wide (CJK, emoji), its second cell a space, so that the
    // columns after it stay where the artist put them.
    std::uint8_t width = 1;
};

// For a failed check to show which kind it got.
std::ostream& operator<<(std::ostream& out, CellCharacter::Kind kind);

// The cell for the Unicode character ch.
CellCharacter ToCellCharacter(char32_t ch);

// The '?' that stands in for a character with no look-alike.
inline constexpr std::uint8_t GenericStandIn = '?';

} // namespace vellaro
