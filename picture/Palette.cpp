#include "picture/Palette.h"

namespace vellaro {

const std::array<TRgb, 16> Palette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

namespace {
constexpr std::array<std::uint8_t, 16> toIrc = {1, 5, 3, 7, 2, 6, 10, 15, 14, 4, 9, 8, 12, 13, 11, 0};
constexpr std::array<std::uint8_t, 16> fromIrc = {15, 0, 4, 2, 9, 1, 5, 3, 11, 10, 6, 14, 12, 13, 8, 7};

constexpr bool inverses() {
    for (std::uint8_t i = 0; i < 16; ++i)
        if (fromIrc[toIrc[i]] != i)
            return false;
    return true;
}
static_assert(inverses(), "the two colour tables must be exact inverses");
} // namespace

std::uint8_t PaletteToIrc(std::uint8_t Index) {
    return toIrc[Index & 0x0F];
}

std::uint8_t IrcToPalette(std::uint32_t Number) {
    return fromIrc[(Number & 0xFF) & 0x0F];
}

} // namespace vellaro
