/*
 * Maps colours to the sixteen of the palette by distance, and turns the colour numbers of
 * terminals and IRC into RGB values that can be mapped so. The functions keep no state.
 */
#include "import/NearestColor.h"

#include <array>

namespace vellaro {

namespace {

// IRC colours 16 to 98, twelve a row as they are published.
constexpr std::array<TRgb, 83> ircExtended = {
    // clang-format off
    0x470000, 0x472100, 0x474700, 0x324700, 0x004700, 0x00472c, 0x004747, 0x002747, 0x000047, 0x2e0047, 0x470047, 0x47002a,
    0x740000, 0x743a00, 0x747400, 0x517400, 0x007400, 0x007449, 0x007474, 0x004074, 0x000074, 0x4b0074, 0x740074, 0x740045,
    0xb50000, 0xb56300, 0xb5b500, 0x7db500, 0x00b500, 0x00b571, 0x00b5b5, 0x0063b5, 0x0000b5, 0x7500b5, 0xb500b5, 0xb5006b,
    0xff0000, 0xff8c00, 0xffff00, 0xb2ff00, 0x00ff00, 0x00ffa0, 0x00ffff, 0x008cff, 0x0000ff, 0xa500ff, 0xff00ff, 0xff0098,
    0xff5959, 0xffb459, 0xffff71, 0xcfff60, 0x6fff6f, 0x65ffc9, 0x6dffff, 0x59b4ff, 0x5959ff, 0xc459ff, 0xff66ff, 0xff59bc,
    0xff9c9c, 0xffd39c, 0xffff9c, 0xe2ff9c, 0x9cff9c, 0x9cffdb, 0x9cffff, 0x9cd3ff, 0x9c9cff, 0xdc9cff, 0xff9cff, 0xff94d3,
    0x000000, 0x131313, 0x282828, 0x363636, 0x4d4d4d, 0x656565, 0x818181, 0x9f9f9f, 0xbcbcbc, 0xe2e2e2, 0xffffff,
    // clang-format on
};

int channel(TRgb rgb, int shift) {
    return int((rgb >> shift) & 0xFF);
}

} // namespace

NearestColor NearestPaletteColor(TRgb rgb) {
    NearestColor best;
    long bestDistance = -1;
    for (std::size_t i = 0; i < Palette.size(); ++i) {
        long distance = 0;
        for (const int shift : {16, 8, 0}) {
            // Squares keep differences of either sign from cancelling out: 0x131313 lies 3 × 19 ×
            // 19 = 1083 from black.
            const long d = channel(rgb, shift) - channel(Palette[i], shift);
            distance += d * d;
        }
        // A distance of -1 means that no entry was tried yet. Only a smaller distance replaces the
        // best, so of equal ones the lowest index wins.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best.index = std::uint8_t(i);
        }
    }
    best.exact = bestDistance == 0;
    return best;
}

TRgb TerminalColor(std::uint8_t number) {
    if (number < 16)
        return Palette[number];
    if (number < 232) {
        static constexpr int levels[] = {0, 95, 135, 175, 215, 255};
        // The cube counts in base 6, red highest: 196 gives n = 180, the digits 5, 0, 0 and so
        // 0xFF0000.
        const int n = number - 16;
        return TRgb(levels[n / 36] << 16 | levels[n / 6 % 6] << 8 | levels[n % 6]);
    }
    // Runs from 8 for 232 to 238 for 255, so each grey fits its eight bits.
    const int grey = 8 + 10 * (number - 232);
    return TRgb(grey << 16 | grey << 8 | grey);
}

TRgb IrcExtendedColor(std::uint8_t number) {
    // The table starts at 16; a number outside it gives black.
    return number >= 16 && number <= 98 ? ircExtended[number - 16] : 0;
}

} // namespace vellaro
