#pragma once

#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

#include "import/ImportCanvas.h"

namespace vellaro::test {

// Consecutive cells of one row of an import's window, from col, holding text
// (Windows-1252 bytes) in one pair of colours.
struct Run {
    int col, row;
    std::string text;
    std::uint8_t fore, back;
};

// Palette indices.
inline constexpr std::uint8_t Black = 0, Maroon = 1, Green = 2, Olive = 3, Navy = 4, Purple = 5,
                              Teal = 6, Silver = 7, Grey = 8, Red = 9, Lime = 10, Yellow = 11,
                              Blue = 12, Fuchsia = 13, Aqua = 14, White = 15;

// Checks every cell of the window: those of runs, and blank everywhere else.
inline void ExpectCells(const TCellPicture& cells, const std::vector<Run>& runs, TCharCell blank) {
    TCellPicture expected;
    for (auto& column : expected)
        column.fill(blank);
    for (const Run& run : runs)
        for (std::size_t i = 0; i < run.text.size(); ++i)
            expected[run.col + i][run.row] =
                TCharCell{run.fore, run.back, static_cast<std::uint8_t>(run.text[i])};
    for (int row = 0; row < PictureRows; ++row)
        for (int col = 0; col < PictureCols; ++col)
            EXPECT_EQ(cells[col][row], expected[col][row]) << "cell " << col << "," << row;
}

inline std::span<const std::uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace vellaro::test
