#pragma once

#include <cstddef>
#include <string>

namespace vellaro::bench {

// size bytes of ANSI art, made up here from seed: lines of 80 columns of
// block and shade characters and letters (code page 437), with colour
// sequences (ESC [ ... m) every few columns, each line ending in CR LF.
std::string MakeAnsiArt(std::size_t size, unsigned seed);

} // namespace vellaro::bench
