#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "picture/Picture.h"

namespace vellaro {

// Keeping the picture in memory before the editor drops it (a file picked,
// Start New, the end of the program), so that no work is lost by a slip.
//
// Guarantees:
// - A picture is kept only when it has changed since it was last loaded,
//   saved whole or started new, and only when it has content (a blank picture
//   holds nothing to lose).
// - It is written whole (all 80 x 50 cells, as colour text) into the folder
//   KeptFolder of the start directory, made when first needed, through the
//   safe save path: a failure part-way leaves no partial file.
// - Its name tells when: "YYYY-MM-DD_HH-MM-SS.txt" in local time, with "-2",
//   "-3", ... before ".txt" when that name is taken.
// - Afterwards the folder holds at most MaxKeptPictures of the program's own
//   files and at most MaxKeptBytes of them, the newest; older ones are
//   removed. Files of any other name, links and directories are never
//   counted nor touched.
//
// Error handling: nothing here raises or asks. A picture that cannot be kept
// (no start directory, a folder that cannot be made or is a link, a full
// disk) is reported on standard error, and the caller goes on.

inline constexpr const char* KeptFolder = "kept-pictures";
inline constexpr std::size_t MaxKeptPictures = 100;
inline constexpr std::uintmax_t MaxKeptBytes = 16 * 1024 * 1024;

// From now on Picture, as it is, counts as stored: it was loaded, started new
// or saved whole.
void MarkPictureStored();

// A save of the area written: the picture counts as stored when that area
// holds all its content.
void NotePictureSaved(const TCellRect& written);

// Whether Picture differs from what was last stored.
bool PictureChangedSinceStored();

// Keeps Picture in startDir's KeptFolder when it has changed and has
// content, named for now, then bounds the folder. The path written, or
// nothing when nothing was kept (failures are on standard error). Picture
// then counts as stored, so that the same picture is kept once.
std::optional<std::string> KeepPicture(const std::string& startDir,
                                       std::time_t now = std::time(nullptr));

// The name a picture kept at now takes when the earlier count - 1 names for
// that second are taken (count 1 for the first).
std::string KeptPictureName(std::time_t now, int count = 1);

// Removes the oldest of the program's own files in folder until at most
// maxCount remain and they hold at most maxBytes together.
void BoundKeptPictures(const std::string& folder, std::size_t maxCount = MaxKeptPictures,
                       std::uintmax_t maxBytes = MaxKeptBytes);

} // namespace vellaro
