#pragma once

#include <cstdint>

#include "picture/Palette.h"

namespace vellaro {

// A colour beyond the sixteen, as one of them.
struct NearestColor {
    std::uint8_t index = 0; // palette index
    bool exact = false;     // the colour is that palette colour itself
};

// The palette colour nearest to rgb: the least sum of the squared differences
// of red, green and blue; of two as near, the lower index.
NearestColor NearestPaletteColor(TRgb rgb);

// The colour of a 256-colour terminal's number 16-255: the 6 x 6 x 6 cube
// (levels 0, 95, 135, 175, 215, 255), then 24 greys from 8 to 238. Numbers
// 0-15 are the sixteen ANSI colours, which equal the palette's indices.
TRgb TerminalColor(std::uint8_t number);

// The published RGB colour of IRC colour numbers 16-98.
TRgb IrcExtendedColor(std::uint8_t number);

} // namespace vellaro
