#include "platform/IniFile.h"

#include <tuple>

#include "platform/AsciiText.h"

namespace vellaro {

namespace {

// ASCII white space only: bytes from 128 up are characters of the code page.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The range [begin, end) of text without the blanks at either end.
std::pair<std::size_t, std::size_t> trimmed(std::string_view text, std::size_t begin,
                                            std::size_t end) {
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return {begin, end};
}

enum class LineKind { Other, Section, Key };

// One line of the text, as offsets into it.
struct Line {
    LineKind kind = LineKind::Other;
    std::string_view name; // of the section or key
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    std::size_t end = 0;  // where its line end (LF or CR LF) starts
    std::size_t next = 0; // where the next line starts
};

Line lineAt(std::string_view text, std::size_t begin) {
    Line line;
    const std::size_t lf = text.find('\n', begin);
    line.next = lf == std::string_view::npos ? text.size() : lf + 1;
    line.end = lf == std::string_view::npos ? text.size() : lf;
    if (line.end > begin && lf != std::string_view::npos && text[line.end - 1] == '\r')
        --line.end;

    const auto [first, last] = trimmed(text, begin, line.end);
    if (first == last || text[first] == ';')
        return line;
    if (text[first] == '[') {
        const std::size_t close = text.substr(first, last - first).rfind(']');
        if (close != std::string_view::npos && close > 0) {
            const auto [nameBegin, nameEnd] = trimmed(text, first + 1, first + close);
            line.kind = LineKind::Section;
            line.name = text.substr(nameBegin, nameEnd - nameBegin);
            return line;
        }
    }
    const std::size_t found = text.substr(first, last - first).find('=');
    if (found == std::string_view::npos)
        return line;
    const std::size_t equals = first + found;
    const auto [nameBegin, nameEnd] = trimmed(text, first, equals);
    line.kind = LineKind::Key;
    line.name = text.substr(nameBegin, nameEnd - nameBegin);
    std::tie(line.valueBegin, line.valueEnd) = trimmed(text, equals + 1, last);
    return line;
}

// Where a key is, or where it would go.
struct Place {
    bool sectionFound = false;
    std::size_t sectionEnd = 0; // just after the section's last key, or its header
    std::optional<Line> key;
};

Place find(std::string_view text, std::string_view section, std::string_view key) {
    Place place;
    for (std::size_t pos = 0; pos < text.size();) {
        const Line line = lineAt(text, pos);
        pos = line.next;
        if (line.kind == LineKind::Section) {
            if (place.sectionFound)
                break; // a later section of the same name is never consulted
            if (SameAsciiText(line.name, section)) {
                place.sectionFound = true;
                place.sectionEnd = line.next;
            }
        } else if (line.kind == LineKind::Key && place.sectionFound) {
            if (SameAsciiText(line.name, key)) {
                place.key = line;
                break;
            }
            place.sectionEnd = line.next;
        }
    }
    return place;
}

std::string_view lineEndOf(std::string_view text) {
    const std::size_t lf = text.find('\n');
    return lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

// text ends with a line end.
bool endsWithBlankLine(std::string_view text) {
    const std::string_view body = text.substr(0, text.size() - 1);
    const std::size_t lf = body.rfind('\n');
    const auto [first, last] =
        trimmed(body, lf == std::string_view::npos ? 0 : lf + 1, body.size());
    return first == last;
}

} // namespace

std::optional<std::string> IniFile::read(std::string_view section, std::string_view key) const {
    const Place place = find(text_, section, key);
    if (!place.key)
        return std::nullopt;
    std::string_view value = std::string_view(text_).substr(
        place.key->valueBegin, place.key->valueEnd - place.key->valueBegin);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, MaxValueLength));
}

bool IniFile::write(std::string_view section, std::string_view key, std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return false;
    const std::string eol(lineEndOf(text_));
    const Place place = find(text_, section, key);
    if (place.key) {
        // The key keeps its spelling, its indent and its own line end.
        text_.replace(place.key->valueBegin, place.key->end - place.key->valueBegin, value);
        return true;
    }
    const std::string keyLine = std::string(key) + "=" + std::string(value) + eol;
    if (place.sectionFound) {
        const bool ended = place.sectionEnd > 0 && text_[place.sectionEnd - 1] == '\n';
        text_.insert(place.sectionEnd, ended ? keyLine : eol + keyLine);
        return true;
    }
    if (!text_.empty()) {
        if (text_.back() != '\n')
            text_ += eol;
        if (!endsWithBlankLine(text_))
            text_ += eol; // a blank line between sections, for the reader's eye
    }
    text_ += "[" + std::string(section) + "]" + eol + keyLine;
    return true;
}

} // namespace vellaro
