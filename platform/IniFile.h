#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vellaro {

// An INI file held as its text, read and changed the way the Windows private
// profile functions do it, which this platform lacks: section and key names
// compare without regard to ASCII case, white space around names and values is
// ignored, a value wrapped in a matching pair of double or single quotes loses
// them, and the first matching section, and the first matching key in it, win.
// Lines are "[section]", "key=value", or anything else (";" comments, blank
// lines), which is kept but never matches. Bytes are 8-bit and pass through
// unchanged; lines end in LF or CR LF.
class IniFile {
public:
    // The longest value a read gives: the profile functions' 1024-byte buffer,
    // less its terminating zero.
    static constexpr std::size_t MaxValueLength = 1023;
    // The largest file ReadIniFile reads; no real settings file comes near.
    static constexpr std::size_t MaxFileBytes = 1024 * 1024;

    IniFile() = default;
    explicit IniFile(std::string text) : text_(std::move(text)) {}

    // The value of key in section, cut to MaxValueLength characters, or nothing
    // when the section or the key is missing. A key with nothing after its "="
    // gives an empty value.
    std::optional<std::string> read(std::string_view section, std::string_view key) const;

    // Sets key in section to value. An existing key's value is replaced on its
    // own line; a missing key is added after the last key of its section, a
    // missing section at the end of the text. Every other line keeps its bytes;
    // added lines end as the text's first line does (LF when it has none). A
    // value holding CR or LF would become lines of its own: it is not written,
    // the text stays as it was and the result is false.
    bool write(std::string_view section, std::string_view key, std::string_view value);

    // The whole text, as it is to be written back.
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The INI file at path, or an empty one when there is no such file. Raises
// IoError when the file exists but cannot be read, is not a regular file (a
// device could give bytes without end) or holds more than
// IniFile::MaxFileBytes.
IniFile ReadIniFile(const std::string& path);

// Replaces the file at path with ini's text as ReplacingFile does, creating
// the file when needed, so that a failure leaves any previous file whole.
// Raises IoError with the system's text when it cannot.
void WriteIniFile(const std::string& path, const IniFile& ini);

} // namespace vellaro
