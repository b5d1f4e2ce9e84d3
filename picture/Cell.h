#pragma once

#include <cstdint>
#include <ostream>

namespace vellaro {

// One picture cell: palette indices of its colours and its 8-bit character.
// The byte layout (Fore, Back, Ch) is part of the picture's contract.
struct TCharCell {
    std::uint8_t Fore = 0;
    std::uint8_t Back = 15;
    std::uint8_t Ch = 32;

    friend bool operator==(const TCharCell&, const TCharCell&) = default;
};
static_assert(sizeof(TCharCell) == 3, "TCharCell must be exactly three bytes");

// An inclusive rectangle of cells; it may be empty (Right < Left or Bottom < Top)
// and may lie partly or wholly outside the picture.
struct TCellRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    friend bool operator==(const TCellRect&, const TCellRect&) = default;
};

std::ostream& operator<<(std::ostream& out, const TCharCell& cell);
std::ostream& operator<<(std::ostream& out, const TCellRect& rect);

} // namespace vellaro
