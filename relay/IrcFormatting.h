#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellaro {

// How IRC clients show a character: its colours and the formatting toggles in
// force. A message starts in the default style.
struct IrcStyle {
    static constexpr int Default = -1; // the reader's own colour

    int fore = Default; // Default or 0-99
    int back = Default; // Default or 0-99; a set background always comes with a set foreground
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool mono = false;
    bool reverse = false;

    friend bool operator==(const IrcStyle&, const IrcStyle&) = default;
};

// One shown character: a Windows-1252 byte in its style.
struct IrcCell {
    std::uint8_t ch = ' ';
    IrcStyle style;

    // Whether a reader can see the foreground colour: not on a plain space.
    bool showsFore() const;

    friend bool operator==(const IrcCell&, const IrcCell&) = default;
};

// The characters of a Windows-1252 line as IRC clients show them: byte 3 and
// up to two digits set the foreground, a comma and up to two more digits the
// background, byte 3 alone returns to the default colours; bytes 2, 29, 31,
// 30, 17 and 22 toggle bold, italic, underline, strike-through, monospace and
// reverse, and byte 15 resets everything. Every other byte is a character.
std::vector<IrcCell> DecodeIrcText(std::string_view line);

// The most bytes one cell with its codes can take: a budget of at least this
// much keeps every text within it.
inline constexpr std::size_t MinIrcTextBudget = 16;

// The cells as UTF-8 message texts of at most budget bytes each, each text
// starting from the default style, so that a reader sees the cells as they
// are, but for the foreground of plain spaces. Codes are written only where
// the look changes, and a text is cut only between cells, never inside a
// code or a character; each text holds at least one cell.
std::vector<std::string> EncodeIrcCells(const std::vector<IrcCell>& cells, std::size_t budget);

// The cells, every one with both colours set (0-15), as UTF-8 message texts
// of at most budget bytes each in the fewest bytes that show every reader the
// same cells, whatever its own colours: each text's first cell states both
// colours; later a code only where a visible colour changes (the foreground
// of a plain space is not), the foreground alone where only it changes; a
// number of one digit wherever no reader can take what follows as part of
// the code. Cut as EncodeIrcCells cuts.
std::vector<std::string> EncodeExplicitCells(const std::vector<IrcCell>& cells, std::size_t budget);

// How the texts of a play state their colours.
enum class ColourForm {
    // Every run of cells in colours of its own, as the editor shows them:
    // black on white where the line gives none (01,00), numbers by their low
    // four bits. Every reader sees the same picture, whatever its theme.
    Explicit,
    // The line's own compact codes: cells without a colour take the reader's.
    Theme,
};

// A play file's line (Windows-1252, no CR, LF or NUL) as the UTF-8 texts to
// send, each of at most budget bytes. In the theme form, the line as it is
// when it fits, otherwise re-encoded and, if still too long, split by
// EncodeIrcCells; in the explicit form, always re-encoded in explicit
// colours. A line of codes alone that does not fit, or in the explicit form
// any line of codes alone, gives no text, as it shows nothing.
std::vector<std::string> FitIrcLine(std::string_view line, std::size_t budget, ColourForm form);

} // namespace vellaro
