/*
 * Computes both test pictures from column and row alone, overwriting every cell, so that runs
 * compare alike whatever the picture held before.
 */
#include "BenchPictures.h"

namespace vellaro::bench {

void FillDenseColours(TCellPicture& picture) {
    for (int col = 0; col < PictureCols; ++col)
        for (int row = 0; row < PictureRows; ++row)
            picture[col][row] =
                TCharCell{std::uint8_t((col + row) % 16), std::uint8_t((col + row + 5) % 16),
                          std::uint8_t('A' + (col * 7 + row) % 26)};
}

void FillColourRuns(TCellPicture& picture) {
    for (int col = 0; col < PictureCols; ++col)
        for (int row = 0; row < PictureRows; ++row) {
            // Columns 8 to 15 of row 0 give run 1, hence colours 1 and 8; row 1 has the same pair
            // in columns 0 to 7.
            const int run = col / 8 + row;
            picture[col][row] = TCharCell{std::uint8_t(run % 16), std::uint8_t((run * 5 + 3) % 16),
                                          std::uint8_t(col % 3 ? 'a' + col % 26 : ' ')};
        }
}

} // namespace vellaro::bench
