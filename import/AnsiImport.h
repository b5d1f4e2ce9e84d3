#pragma once

#include <cstdint>
#include <span>

#include "import/ImportCanvas.h"
#include "import/ImportOffset.h"

namespace vellaro {

// ANSI art as a PC's screen showed it, mapped onto the picture: the window at
// offset of the art, its cells blank on black where the art puts nothing.
//
// Understood: SGR 0, 1 (bold brightens the foreground), 5 (blink brightens
// the background, with the SAUCE record's iCE flag only), 7 (reverse), 22,
// 25, 27, 30-37, 39, 40-47, 49, 90-97, 100-107, and 38 and 48 with 5;N or
// 2;R;G;B (the nearest of the sixteen colours); cursor movement (A B C D H
// f), save and restore (s u); CR, LF (to the next row's start), TAB, BS.
// Text reaching the width (the SAUCE record's, else 80) goes on at the next
// row's start at once, as on a PC's screen. The text ends at a ^Z byte or at
// the SAUCE record, which is never shown. Any other sequence, and one cut
// short, is skipped whole; characters of code page 437 become the picture's
// characters as ToCellCharacter says.
//
// Time and memory: one pass over bytes; the window's cells and a few numbers.
ImportResult ImportAnsi(std::span<const std::uint8_t> bytes, ImportOffset offset);

} // namespace vellaro
