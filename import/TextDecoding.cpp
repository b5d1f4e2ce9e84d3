/*
 * Picks an encoding for raw bytes and then turns them into characters, one per call.
 * DetectTextEncoding tries the byte-order marks before it validates anything, and it only measures
 * a mark: the bytes it is given stay as they are. Validation and decoding both rely on utf8Length,
 * so they agree on which sequences are well-formed. TextDecoder keeps a position that moves
 * forward, except that a high surrogate without its partner gives back the unit read after it.
 */
#include "import/TextDecoding.h"

namespace vellaro {

namespace {

constexpr std::int32_t Replacement = 0xFFFD;

bool continuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence at bytes[i], or 0 when it is malformed.
std::size_t utf8Length(std::span<const std::uint8_t> bytes, std::size_t i) {
    const std::uint8_t lead = bytes[i];
    const std::size_t left = bytes.size() - i;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are no valid leads: they could only encode values below 0x80, which must take
    // one byte.
    if (lead >= 0xC2 && lead <= 0xDF)
        return left >= 2 && continuation(bytes[i + 1]) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !continuation(bytes[i + 1]) || !continuation(bytes[i + 2]))
            return 0;
        if ((lead == 0xE0 && bytes[i + 1] < 0xA0) || (lead == 0xED && bytes[i + 1] >= 0xA0))
            return 0; // overlong, or a surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !continuation(bytes[i + 1]) || !continuation(bytes[i + 2]) ||
            !continuation(bytes[i + 3]))
            return 0;
        if ((lead == 0xF0 && bytes[i + 1] < 0x90) || (lead == 0xF4 && bytes[i + 1] >= 0x90))
            return 0; // overlong, or past U+10FFFF
        return 4;
    }
    return 0;
}

} // namespace

bool IsValidUtf8(std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8Length(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

TextEncoding DetectTextEncoding(std::span<const std::uint8_t> bytes, std::size_t& bomSize) {
    bomSize = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        bomSize = 3;
        return TextEncoding::Utf8;
    }
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        bomSize = 2;
        return TextEncoding::Utf16Le;
    }
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        bomSize = 2;
        return TextEncoding::Utf16Be;
    }
    // Empty input and plain ASCII pass the check and so count as UTF-8.
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Cp1252;
}

std::int32_t TextDecoder::unit() {
    // pos_ never exceeds the size, so the subtraction cannot wrap. A single byte left over is
    // consumed here, so that the following call finds the end.
    if (text_.size() - pos_ < 2) {
        pos_ = text_.size();
        return -1;
    }
    const std::uint8_t a = text_[pos_];
    const std::uint8_t b = text_[pos_ + 1];
    pos_ += 2;
    return encoding_ == TextEncoding::Utf16Le ? (b << 8 | a) : (a << 8 | b);
}

std::int32_t TextDecoder::next() {
    if (pos_ >= text_.size())
        return -1;
    switch (encoding_) {
    case TextEncoding::Cp1252:
        return text_[pos_++];
    case TextEncoding::Utf8: {
        const std::size_t length = utf8Length(text_, pos_);
        const std::uint8_t lead = text_[pos_];
        if (length <= 1) {
            // A malformed byte (the text was not checked first) stands for U+FFFD.
            ++pos_;
            return length == 1 ? lead : Replacement;
        }
        // The mask keeps the payload bits of the lead byte. For E2 82 AC the length is 3, so 0x7F
        // >> 3 is 0x0F and ch starts as 2; the two continuation bytes make it 0x82 and then
        // 0x20AC.
        std::int32_t ch = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            ch = ch << 6 | (text_[pos_ + k] & 0x3F);
        pos_ += length;
        return ch;
    }
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
        const std::int32_t first = unit();
        if (first < 0)
            return -1;
        if (first < 0xD800 || first > 0xDFFF)
            return first;
        // A low surrogate cannot start a pair, so it is replaced alone and nothing after it is
        // consumed.
        if (first >= 0xDC00)
            return Replacement;
        const std::size_t before = pos_;
        const std::int32_t second = unit();
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. At the end of the text second is -1,
        // which fails this test as well.
        if (second >= 0xDC00 && second <= 0xDFFF)
            return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
        pos_ = before; // not a pair: the second unit is read on its own
        return Replacement;
    }
    }
    return -1;
}

} // namespace vellaro
