// The INI layer on arbitrary text. The input holds a section, a key and a value
// (each led by its length byte), then the file's text. Writing the key and
// reading it back must give the value, and every other key that the text names
// must read as it did before.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "platform/IniFile.h"

using namespace vellaro;

namespace {

// Takes a length byte and that many bytes, keeping only those a well-formed
// name or value may hold: no line break, no "=", no brackets, no ";" and no
// quote, and no blank at either end.
std::string takeField(const std::uint8_t*& data, std::size_t& size) {
    if (size == 0)
        return {};
    std::size_t length = std::min<std::size_t>(data[0], size - 1);
    std::string field;
    for (std::size_t i = 1; i <= length; ++i) {
        const char c = char(data[i]);
        if (c != '\n' && c != '\r' && c != '=' && c != '[' && c != ']' && c != ';' && c != '"' &&
            c != '\'' && c != '\t' && c != '\v' && c != '\f')
            field += c;
    }
    data += length + 1;
    size -= length + 1;
    while (!field.empty() && field.front() == ' ')
        field.erase(field.begin());
    while (!field.empty() && field.back() == ' ')
        field.pop_back();
    return field;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

std::string trim(std::string s) {
    const char* blanks = " \t\r\v\f";
    s.erase(0, s.find_first_not_of(blanks) == std::string::npos ? s.size()
                                                                : s.find_first_not_of(blanks));
    const auto last = s.find_last_not_of(blanks);
    s.erase(last == std::string::npos ? 0 : last + 1);
    return s;
}

// Every (section, key) the text seems to name; a superset does no harm.
std::vector<std::pair<std::string, std::string>> namedKeys(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> keys;
    std::string section;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = trim(text.substr(begin, end - begin));
        if (!line.empty() && line[0] == '[' && line.find(']') != std::string::npos)
            section = trim(line.substr(1, line.rfind(']') - 1));
        else if (const auto eq = line.find('='); eq != std::string::npos)
            keys.emplace_back(section, trim(line.substr(0, eq)));
        begin = end + 1;
    }
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string section = takeField(data, size);
    const std::string key = takeField(data, size);
    const std::string value = takeField(data, size);
    if (section.empty() || key.empty())
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    IniFile ini(text);
    const auto others = namedKeys(text);
    std::vector<std::optional<std::string>> before;
    for (const auto& [s, k] : others)
        before.push_back(ini.read(s, k));

    ini.write(section, key, value);
    FUZZ_CHECK(ini.read(section, key) == value.substr(0, IniFile::MaxValueLength));
    for (std::size_t i = 0; i < others.size(); ++i) {
        const auto& [s, k] = others[i];
        if (sameName(s, section) && sameName(k, key))
            continue;
        FUZZ_CHECK(ini.read(s, k) == before[i]);
    }
    // A reread of the written text sees the same.
    FUZZ_CHECK(IniFile(ini.text()).read(section, key) == ini.read(section, key));
    return 0;
}
