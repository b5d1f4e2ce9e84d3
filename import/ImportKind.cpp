/*
 * Settles whether an input is read as ANSI or IRC art: a kind already chosen stands, and only Auto
 * looks at the name and, failing that, the bytes.
 */
#include "import/ImportKind.h"

#include <cctype>

#include "import/Sauce.h"

namespace vellaro {

namespace {

bool hasAnsiExtension(std::string_view name) {
    const auto slash = name.find_last_of('/');
    // A dot in a directory's name, as in "art.ans/readme", must not pass for an extension.
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const auto dot = base.find_last_of('.');
    if (dot == std::string_view::npos)
        return false;
    std::string_view extension = base.substr(dot + 1);
    for (const std::string_view known : {"ans", "asc", "diz"}) {
        bool same = extension.size() == known.size();
        // Equal sizes keep i inside extension; the cast keeps negative values from tolower, which
        // does not allow them.
        for (std::size_t i = 0; same && i < known.size(); ++i)
            same = std::tolower(static_cast<unsigned char>(extension[i])) == known[i];
        if (same)
            return true;
    }
    return false;
}

} // namespace

ImportKind ResolveImportKind(ImportKind kind, std::string_view name,
                             std::span<const std::uint8_t> bytes) {
    if (kind != ImportKind::Auto)
        return kind;
    return hasAnsiExtension(name) || FindSauce(bytes).present ? ImportKind::Ansi : ImportKind::Irc;
}

} // namespace vellaro
