#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vellaro {

// The size of a picture cell on screen and in images, in pixels.
inline constexpr int CellWidth = 8;
inline constexpr int CellHeight = 16;

// Every printable character's glyph lies within this part of the cell, from
// its top-left corner: the rightmost column and the bottom row are always
// empty, so that a lattice drawn there cuts off no part of a character.
inline constexpr int GlyphWidth = CellWidth - 1;
inline constexpr int GlyphHeight = CellHeight - 1;

// One character's picture: CellHeight rows from the top, each CellWidth bits,
// bit 7 the leftmost pixel. A set bit is drawn in the foreground colour.
struct CellGlyph {
    std::array<std::uint8_t, CellHeight> rows;

    constexpr bool pixel(int x, int y) const { return (rows[y] >> (CellWidth - 1 - x)) & 1; }

    friend bool operator==(const CellGlyph&, const CellGlyph&) = default;
};

// The glyph of a cell's byte, a Windows-1252 character, in a bitmap font made
// from an 8 x 16 VGA console font. The space and the no-break space are
// empty; every byte without a printable character (the controls, DEL and the
// five bytes the code page leaves undefined) shows one marker glyph, so that
// such a cell never looks blank.
const CellGlyph& GlyphOf(std::uint8_t ch);

// Paints a glyph into width x height pixels from corner, each row stride
// pixels after the one above: fore where the glyph has a pixel, back
// elsewhere, also where the area reaches beyond the cell. The one rule of
// every painter of cells, whatever its pixels hold (colours, palette indices).
template <class Pixel>
void DrawGlyph(const CellGlyph& glyph, Pixel fore, Pixel back, Pixel* corner, std::ptrdiff_t stride,
               int width = CellWidth, int height = CellHeight) {
    for (int y = 0; y < height; ++y) {
        Pixel* const line = corner + y * stride;
        for (int x = 0; x < width; ++x)
            line[x] = x < CellWidth && y < CellHeight && glyph.pixel(x, y) ? fore : back;
    }
}

// DrawGlyph's rule for a whole cell of an image of four bits a pixel, two
// pixels a byte with the left one in the high nibble (as PNG packs them):
// CellWidth / 2 bytes a row from corner, each row stride bytes after the one
// above. fore and back are below 16. A lookup a pixel pair instead of a test
// a pixel, since whole images of cells are drawn this way.
inline void DrawGlyphPacked(const CellGlyph& glyph, std::uint8_t fore, std::uint8_t back,
                            std::uint8_t* corner, std::ptrdiff_t stride) {
    // The byte for each pair of glyph bits, the left pixel's bit the higher.
    const std::uint8_t pairs[4] = {std::uint8_t(back << 4 | back), std::uint8_t(back << 4 | fore),
                                   std::uint8_t(fore << 4 | back), std::uint8_t(fore << 4 | fore)};
    for (int y = 0; y < CellHeight; ++y) {
        std::uint8_t* const line = corner + y * stride;
        for (int x = 0; x < CellWidth / 2; ++x)
            line[x] = pairs[(glyph.rows[y] >> (CellWidth - 2 - 2 * x)) & 3];
    }
}

} // namespace vellaro
