#pragma once

#include <string>

#include "ConvertOptions.h"

namespace vellaro {

// The steps of one conversion, shared by a single run and a batch so that
// both give the same bytes. Each raises ConvertError about the file at fault.

// The most that --import reads of an input: art is far smaller, and the
// whole input is held at once (a SAUCE record lies at its end).
inline constexpr std::size_t MaxImportSize = 64 << 20;

// Reads input ("-": standard input) into Picture as options say. Returns what
// an import approximated or cut (ImportSummary), empty when nothing was.
std::string LoadInput(const std::string& input, const ConvertOptions& options);

// The bytes to write to output for Picture's area as options choose it: a PNG
// image when png, else the colour text in the chosen encoding. A PNG of an
// area that holds no cell raises ConvertError about output.
std::string EncodeOutput(const std::string& output, bool png, const ConvertOptions& options);

} // namespace vellaro
