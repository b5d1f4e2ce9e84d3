/*
 * Holds the display colours and checks the IRC colour mappings at compile time.
 */
#include "picture/Palette.h"

namespace vellaro {

const std::array<TRgb, 16> Palette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

namespace {
constexpr bool inverses() {
    // One direction suffices, as both tables have sixteen entries: 4 goes to 2 and back.
    for (std::uint8_t i = 0; i < 16; ++i)
        if (IrcToPalette(PaletteToIrc(i)) != i)
            return false;
    return true;
}
static_assert(inverses(), "the two colour tables must be exact inverses");
} // namespace

} // namespace vellaro
