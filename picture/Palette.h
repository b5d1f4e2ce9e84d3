#pragma once

#include <array>
#include <cstdint>

namespace vellaro {

// A display colour as 0xRRGGBB.
using TRgb = std::uint32_t;

// The sixteen display colours, in the order of the standard Windows palette.
extern const std::array<TRgb, 16> Palette;

// The two mappings are inline: the reader and the writer use them for every
// colour code.
namespace palette_tables {
inline constexpr std::array<std::uint8_t, 16> ToIrc = {1,  5, 3, 7, 2,  6,  10, 15,
                                                       14, 4, 9, 8, 12, 13, 11, 0};
inline constexpr std::array<std::uint8_t, 16> FromIrc = {15, 0,  4, 2,  9,  1,  5, 3,
                                                         11, 10, 6, 14, 12, 13, 8, 7};
} // namespace palette_tables

// Palette index to IRC colour number; only the low four bits of Index count.
constexpr std::uint8_t PaletteToIrc(std::uint8_t Index) {
    return palette_tables::ToIrc[Index & 0x0F];
}

// IRC colour number, as parsed from a colour code, to palette index. The number
// is reduced to its low byte and then to its low four bits, so 16 maps like 0.
constexpr std::uint8_t IrcToPalette(std::uint32_t Number) {
    return palette_tables::FromIrc[(Number & 0xFF) & 0x0F];
}

} // namespace vellaro
