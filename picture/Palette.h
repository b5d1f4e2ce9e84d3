#pragma once

#include <array>
#include <cstdint>

namespace vellaro {

// A display colour as 0xRRGGBB.
using TRgb = std::uint32_t;

// The sixteen display colours, in the order of the standard Windows palette.
extern const std::array<TRgb, 16> Palette;

// Palette index to IRC colour number; only the low four bits of Index count.
std::uint8_t PaletteToIrc(std::uint8_t Index);

// IRC colour number, as parsed from a colour code, to palette index. The number
// is reduced to its low byte and then to its low four bits, so 16 maps like 0.
std::uint8_t IrcToPalette(std::uint32_t Number);

} // namespace vellaro
