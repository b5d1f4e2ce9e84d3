#include "import/Sauce.h"

#include <cstring>

namespace vellaro {

namespace {

constexpr std::size_t RecordSize = 128;
constexpr std::size_t CommentLineSize = 64;

// The record's fields, by their offsets in it.
constexpr std::size_t DataTypeAt = 94;
constexpr std::size_t WidthAt = 96;
constexpr std::size_t CommentsAt = 104;
constexpr std::size_t FlagsAt = 105;
// Data type 1: character-based files (ASCII, ANSI and the like).
constexpr std::uint8_t CharacterData = 1;

bool startsWith(std::span<const std::uint8_t> bytes, const char* text) {
    const std::size_t length = std::strlen(text);
    return bytes.size() >= length && std::memcmp(bytes.data(), text, length) == 0;
}

} // namespace

SauceRecord FindSauce(std::span<const std::uint8_t> bytes) {
    SauceRecord sauce;
    sauce.textSize = bytes.size();
    if (bytes.size() < RecordSize)
        return sauce;
    const std::span<const std::uint8_t> record = bytes.subspan(bytes.size() - RecordSize);
    if (!startsWith(record, "SAUCE00"))
        return sauce;
    sauce.present = true;
    sauce.textSize = bytes.size() - RecordSize;
    if (record[DataTypeAt] == CharacterData)
        sauce.width = std::uint16_t(record[WidthAt] | record[WidthAt + 1] << 8);
    sauce.iceColors = record[FlagsAt] & 1;
    // The comment block, when the record counts one and it is there.
    const std::size_t comments = 5 + CommentLineSize * record[CommentsAt];
    if (record[CommentsAt] != 0 && sauce.textSize >= comments &&
        startsWith(bytes.subspan(sauce.textSize - comments), "COMNT"))
        sauce.textSize -= comments;
    return sauce;
}

} // namespace vellaro
