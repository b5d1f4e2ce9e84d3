#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vellaro::bench {

// The shapes of reader input the benchmarks feed in.
enum class InputShape {
    DenseCodes,  // a colour code before every character, 80-cell lines
    SparseCodes, // a colour code every twenty characters, 80-cell lines
    LongLines,   // sparse codes in lines of a mebibyte, far past the picture
};

// size bytes of colour text of the given shape: IRC colour codes, or, when
// ansi is set, ANSI escape sequences. Holds no 0 byte, so a reader takes in all
// of it.
std::vector<std::uint8_t> MakeReaderInput(InputShape shape, bool ansi, std::size_t size);

// A short name for a shape, for the table.
std::string ShapeName(InputShape shape);

} // namespace vellaro::bench
