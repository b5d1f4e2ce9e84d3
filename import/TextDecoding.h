#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vellaro {

// How the text of an IRC art file is encoded.
enum class TextEncoding : std::uint8_t { Utf8, Utf16Le, Utf16Be, Cp1252 };

// The encoding of bytes as IRC art is found in the wild: the one a byte-order
// mark names (UTF-8, or UTF-16 of either order), else UTF-8 when every byte
// is valid UTF-8, else Windows-1252. bomSize receives the mark's length.
TextEncoding DetectTextEncoding(std::span<const std::uint8_t> bytes, std::size_t& bomSize);

// True when bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF).
bool IsValidUtf8(std::span<const std::uint8_t> bytes);

// Takes the characters of text one at a time. For Cp1252 each byte comes as
// it is (its value, not its Unicode character); a malformed sequence (only
// possible in UTF-16: a lone surrogate) comes as U+FFFD, a last odd byte of
// UTF-16 is dropped.
class TextDecoder {
public:
    TextDecoder(std::span<const std::uint8_t> text, TextEncoding encoding)
        : text_(text), encoding_(encoding) {}

    // The next character, or -1 at the end.
    std::int32_t next();

private:
    std::int32_t unit();

    std::span<const std::uint8_t> text_;
    TextEncoding encoding_;
    std::size_t pos_ = 0;
};

} // namespace vellaro
