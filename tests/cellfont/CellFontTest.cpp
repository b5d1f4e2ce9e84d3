#include "cellfont/CellFont.h"
#include "platform/Cp1252.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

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

// Only the two spaces are empty, and no two characters look alike but those
// the font itself draws alike: hyphen, soft hyphen, en and em dash (no room
// for a longer dash in seven columns), and the two tildes.
TEST(CellFont, PrintableCharactersHaveGlyphsOfTheirOwn) {
    const std::set<std::set<int>> lookAlike = {{0x2D, 0x96, 0x97, 0xAD}, {0x7E, 0x98}};
    std::map<std::array<std::uint8_t, CellHeight>, std::set<int>> byGlyph;
    for (int byte = 0; byte < 256; ++byte)
        if (isPrintable(byte))
            byGlyph[GlyphOf(std::uint8_t(byte)).rows].insert(byte);
    for (const auto& [rows, bytes] : byGlyph) {
        if (CellGlyph{rows} == Empty) {
            EXPECT_EQ(bytes, (std::set<int>{0x20, 0xA0}));
        } else if (bytes.size() > 1) {
            EXPECT_TRUE(lookAlike.contains(bytes)) << "bytes from " << *bytes.begin();
        }
    }
}

} // namespace
