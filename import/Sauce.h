#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vellaro {

// The SAUCE record that ANSI art may carry in its last 128 bytes ("SAUCE00"
// and the art's title, author, size and flags), with its optional comment
// block before it.
struct SauceRecord {
    bool present = false;
    // The art's width in columns, from a character file's record; 0 when the
    // record gives none.
    std::uint16_t width = 0;
    // iCE colours: the blink attribute brightens the background instead.
    bool iceColors = false;
    // How many bytes of the file come before the record and its comments.
    std::size_t textSize = 0;
};

// The record at the end of bytes; textSize is bytes.size() when there is none.
SauceRecord FindSauce(std::span<const std::uint8_t> bytes);

} // namespace vellaro
