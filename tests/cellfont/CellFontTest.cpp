#include "cellfont/CellFont.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "platform/Cp1252.h"

using namespace vellaro;

namespace {

// A byte that stands for a character of its own, not a control.
bool isPrintable(int byte) {
    const char32_t ch = Cp1252ToUnicode(std::uint8_t(byte));
    return ch >= 0x20 && !(ch >= 0x7F && ch < 0xA0);
}

const CellGlyph Empty{};

TEST(CellFont, GlyphsLeaveTheLastColumnAndRowToTheLattice) {
    for (int byte = 0; byte < 256; ++byte) {
        const CellGlyph& glyph = GlyphOf(std::uint8_t(byte));
        for (int y = 0; y < CellHeight; ++y)
            for (int x = 0; x < CellWidth; ++x)
                if (x >= GlyphWidth || y >= GlyphHeight) {
                    EXPECT_FALSE(glyph.pixel(x, y)) << "byte " << byte << " at " << x << "," << y;
                }
    }
}

TEST(CellFont, BytesWithoutACharacterShowOneMarker) {
    const CellGlyph& marker = GlyphOf(0x01);
    EXPECT_NE(marker, Empty);
    for (int byte = 0; byte < 256; ++byte) {
        if (isPrintable(byte)) {
            EXPECT_NE(GlyphOf(std::uint8_t(byte)), marker) << byte;
        } else {
            EXPECT_EQ(GlyphOf(std::uint8_t(byte)), marker) << byte;
        }
    }
}

// Only the two spaces are empty, and every other character's glyph differs
// from every other's: the artist can tell each byte a cell holds.
TEST(CellFont, PrintableCharactersHaveGlyphsOfTheirOwn) {
    std::map<std::array<std::uint8_t, CellHeight>, std::set<int>> byGlyph;
    for (int byte = 0; byte < 256; ++byte)
        if (isPrintable(byte))
            byGlyph[GlyphOf(std::uint8_t(byte)).rows].insert(byte);
    for (const auto& [rows, bytes] : byGlyph) {
        if (CellGlyph{rows} == Empty) {
            EXPECT_EQ(bytes, (std::set<int>{0x20, 0xA0}));
        } else {
            EXPECT_EQ(bytes.size(), 1u)
                << "bytes " << *bytes.begin() << " and " << *bytes.rbegin() << " look alike";
        }
    }
}

// The columns a glyph's pixels span, and its top row with a pixel.
struct Extent {
    int left = CellWidth;
    int right = -1;
    int top = CellHeight;
};

Extent extentOf(std::uint8_t byte) {
    const CellGlyph& glyph = GlyphOf(byte);
    Extent extent;
    for (int y = 0; y < CellHeight; ++y)
        for (int x = 0; x < CellWidth; ++x)
            if (glyph.pixel(x, y)) {
                extent.left = std::min(extent.left, x);
                extent.right = std::max(extent.right, x);
                extent.top = std::min(extent.top, y);
            }
    return extent;
}

int widthOf(std::uint8_t byte) {
    const Extent extent = extentOf(byte);
    return extent.right - extent.left + 1;
}

// Dashes of one look, told apart by length as IRC clients' fonts draw them;
// the small tilde is the smaller one and sits higher.
TEST(CellFont, LookAlikeCharactersDifferAsClientsShowThem) {
    EXPECT_LT(widthOf('-'), widthOf(0x96));
    EXPECT_LT(widthOf(0x96), widthOf(0x97));
    EXPECT_LT(widthOf(0x98), widthOf('~'));
    EXPECT_LT(extentOf(0x98).top, extentOf('~').top);
}

// The packed drawing is the rule itself, pixel for pixel, for every glyph in
// colours on either side of the nibble (and the same colour twice).
TEST(CellFont, PackedDrawingIsTheGlyphRule) {
    const std::pair<std::uint8_t, std::uint8_t> colours[] = {{15, 0}, {0, 15}, {9, 6}, {4, 4}};
    for (int byte = 0; byte < 256; ++byte)
        for (const auto& [fore, back] : colours) {
            const CellGlyph& glyph = GlyphOf(std::uint8_t(byte));
            std::uint8_t pixels[CellHeight][CellWidth];
            DrawGlyph(glyph, fore, back, &pixels[0][0], CellWidth);
            // Rows of twice the cell's bytes, so that drawing past the cell shows.
            std::uint8_t packed[CellHeight][CellWidth] = {};
            DrawGlyphPacked(glyph, fore, back, &packed[0][0], CellWidth);
            for (int y = 0; y < CellHeight; ++y) {
                for (int x = 0; x < CellWidth; ++x)
                    EXPECT_EQ(x % 2 ? packed[y][x / 2] & 0xF : packed[y][x / 2] >> 4, pixels[y][x])
                        << "byte " << byte << " at " << x << "," << y;
                for (int x = CellWidth / 2; x < CellWidth; ++x)
                    EXPECT_EQ(packed[y][x], 0) << "byte " << byte << " row " << y;
            }
        }
}

} // namespace
