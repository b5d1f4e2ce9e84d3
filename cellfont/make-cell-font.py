#!/usr/bin/env python3
"""Writes cellfont/CellFont.cpp, the picture cells' glyph table.

The glyphs are those of the VGA console font that Debian's console-setup-linux
package installs, picked by the Unicode character of each Windows-1252 byte.
That font draws seven of them into the cell's rightmost column, where the
lattice goes, and draws the hyphen, the soft hyphen and both dashes alike, and
both tildes alike; FIXUPS redraws those within seven columns, so that every
byte a cell may hold can be told from every other by its glyph. Every byte
without a printable character (the controls, DEL and the five bytes the code
page leaves undefined) shows the font's replacement glyph, so that a cell
holding one never looks blank.

Run it again only to take up a new version of the font:
    python3 cellfont/make-cell-font.py > cellfont/CellFont.cpp
"""

import gzip
import struct
import sys

FONT = "/usr/share/consolefonts/Lat15-VGA16.psf.gz"
WIDTH, HEIGHT = 8, 16
# Every printable glyph stays within these, leaving the last column and row
# to the lattice.
GLYPH_WIDTH, GLYPH_HEIGHT = 7, 15
REPLACEMENT = 0xFFFD

# The font's glyphs for these reach the eighth column; the same shapes,
# narrowed. Rows not given are empty.
FIXUPS = {
    "*": {5: ".##.##.", 6: "..###..", 7: "#######", 8: "..###..", 9: ".##.##."},
    "_": {13: "#######"},
    "\u2026": {10: "#..#..#", 11: "#..#..#"},  # horizontal ellipsis
    # Hyphen, en dash and em dash two pixels apart in length, as a
    # monospaced font draws them; the soft hyphen a hyphen over a dot.
    "-": {7: "..###.."},
    "\u2013": {7: ".#####."},  # en dash
    "\u2014": {7: "#######"},  # em dash
    "\u00ad": {7: "..###..", 10: "...#..."},  # soft hyphen
    # The small tilde smaller than the tilde and above it.
    "\u02dc": {0: "..##.#.", 1: ".#.##.."},
    "\u2122": {2: "###.#.#", 3: ".#..###", 4: ".#..#.#", 5: ".#..#.#"},  # trade mark
    "\u00a9": {  # copyright sign
        2: "..###..", 3: ".#...#.", 4: "#..##.#", 5: "#.#...#", 6: "#.#...#",
        7: "#.#...#", 8: "#.#...#", 9: "#..##.#", 10: ".#...#.", 11: "..###..",
    },
    "\u00b6": {  # pilcrow
        2: ".######", 3: "####.##", 4: "####.##", 5: "####.##", 6: ".###.##",
        7: "..##.##", 8: "..##.##", 9: "..##.##", 10: "..##.##", 11: "..##.##",
    },
}

NOTICE = """\
The glyphs are those of Debian's console font Lat15-VGA16 (package
console-setup-linux), made from u_vga16.bdf, which carries this notice:

Copyright © 2000, 2001 by Dmitry Bolkhovityanov.  All Rights Reserved.

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is fur-
nished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in
all copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FIT-
NESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT.  IN NO EVENT SHALL THE
XFREE86 PROJECT BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER
IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CON-
NECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.

Except as contained in this notice, the name of Dmitry Bolkhovityanov
shall not be used in advertising or otherwise to promote the sale, use
or other dealings in this Software without prior written authorization
from the Dmitry Bolkhovityanov."""


def read_psf1(path):
    """The glyphs of a PSF version 1 font with a Unicode table, by character."""
    data = gzip.open(path).read()
    if data[:2] != b"\x36\x04" or not data[2] & 0x02 or data[3] != HEIGHT:
        sys.exit(f"{path}: not an 8 x {HEIGHT} PSF 1 font with a Unicode table")
    count = 512 if data[2] & 0x01 else 256
    glyphs = [list(data[4 + i * HEIGHT : 4 + (i + 1) * HEIGHT]) for i in range(count)]
    table = {}
    pos = 4 + count * HEIGHT
    for index in range(count):
        in_sequence = False
        while True:
            (code,) = struct.unpack_from("<H", data, pos)
            pos += 2
            if code == 0xFFFF:
                break
            # Characters after 0xFFFE form sequences, which a cell never shows.
            in_sequence = in_sequence or code == 0xFFFE
            if not in_sequence:
                table.setdefault(code, glyphs[index])
    return table


def character_of(byte):
    """The printable character of a Windows-1252 byte, or None."""
    if byte < 0x20 or byte == 0x7F:
        return None
    try:
        return bytes([byte]).decode("cp1252")
    except UnicodeDecodeError:
        return None


def rows_of(fixup):
    """A FIXUPS entry as rows of bits, bit 7 the leftmost pixel."""
    return [sum(0x80 >> x for x, c in enumerate(fixup.get(y, "")) if c == "#")
            for y in range(HEIGHT)]


def main():
    font = read_psf1(FONT)
    lines = []
    for byte in range(256):
        ch = character_of(byte)
        if ch is None:
            rows, name = font[REPLACEMENT], ""
        elif ch in FIXUPS:
            rows, name = rows_of(FIXUPS[ch]), ch
        elif ord(ch) in font:
            rows, name = font[ord(ch)], ch
        else:
            sys.exit(f"{FONT}: no glyph for U+{ord(ch):04X}")
        outside = rows[GLYPH_HEIGHT:] + [row & (0xFF >> GLYPH_WIDTH) for row in rows]
        if any(outside):
            sys.exit(f"{FONT}: U+{ord(ch or chr(REPLACEMENT)):04X} leaves the "
                     f"{GLYPH_WIDTH} x {GLYPH_HEIGHT} pixels; add it to FIXUPS")
        # The character itself in the comment, unless it is invisible there or
        # a backslash, which would carry the comment on to the next line.
        shown = f" {name}" if name.strip() and name not in ("\\", "\u00ad") else ""
        hex_rows = "".join(f"{row:02X}" for row in rows)
        lines.append(f'    Glyph("{hex_rows}"), // 0x{byte:02X}{shown}')

    print("// Written by cellfont/make-cell-font.py; run it again rather than edit this.")
    print("//")
    for line in NOTICE.splitlines():
        print(f"// {line}".rstrip())
    print()
    print('#include "cellfont/CellFont.h"')
    print()
    print("namespace vellaro {")
    print()
    print("namespace {")
    print()
    print("// A glyph from its 16 rows as two hexadecimal digits each, top row first.")
    print("consteval CellGlyph Glyph(const char (&hex)[2 * CellHeight + 1]) {")
    print("    const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };")
    print("    CellGlyph glyph{};")
    print("    for (int y = 0; y < CellHeight; ++y)")
    print("        glyph.rows[y] = std::uint8_t(digit(hex[2 * y]) << 4 | digit(hex[2 * y + 1]));")
    print("    return glyph;")
    print("}")
    print()
    print("constexpr std::array<CellGlyph, 256> Glyphs = {")
    print("\n".join(lines))
    print("};")
    print()
    print("} // namespace")
    print()
    print("const CellGlyph& GlyphOf(std::uint8_t ch) {")
    print("    return Glyphs[ch];")
    print("}")
    print()
    print("} // namespace vellaro")


if __name__ == "__main__":
    main()
