#pragma once

#include <span>

#include "import/ImportCanvas.h"
#include "import/ImportOffset.h"

namespace vellaro {

// IRC art as IRC clients show it, mapped onto the picture: the window at
// offset of the art. The text is UTF-8 or UTF-16 after a byte-order mark,
// else UTF-8 when it is valid UTF-8, else Windows-1252. Every line starts in
// the default colours, black on white (as the editor reads), unreversed.
//
// Understood: ^C with one or two digits for the foreground and, after a
// comma, one or two for the background, 99 the default colour, 16-98 the
// nearest of the sixteen to their published RGB colours; ^C alone resets
// the colours; ^D with six hex digits (and a comma and six more) as the
// nearest of the sixteen, ^D alone resets; ^O resets the colours and
// reversal; ^V reverses. Bold, italics, underline, strike-through and
// monospace are dropped (the picture has none). Characters become the
// picture's as ToCellCharacter says; other control characters take no cell.
//
// Time and memory: one pass over bytes (two to tell UTF-8 from
// Windows-1252); the window's cells and a few numbers.
ImportResult ImportIrc(std::span<const std::uint8_t> bytes, ImportOffset offset);

} // namespace vellaro
