#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vellaro {

// True when the extension of FileName (from the last "." after the last "/",
// "\" or ":") is exactly ".ans"; such files are read in ANSI mode.
bool IsAnsiFileName(std::string_view FileName);

// Replaces Picture with the picture in FileName, then moves the rows of
// SelectionRect to 100 so that nothing shows selected. Reading stops once
// the picture's last row has ended, as nothing after it can show. If the file
// cannot be opened, raises IoError before anything changes; a read error
// part-way raises IoError with Picture partly filled and SelectionRect
// unmoved. A pipe is read up to there or to its end (a FIFO without a writer
// gives an empty picture at once).
void ReadPictureText(const std::string& FileName);

// As ReadPictureText, from an open descriptor (standard input, say), from its
// position to its end; the descriptor stays open.
void ReadPictureFrom(int descriptor, bool ansi);

// As ReadPictureText, from bytes already in memory.
void ReadPictureBytes(std::span<const std::uint8_t> bytes, bool ansi);

} // namespace vellaro
