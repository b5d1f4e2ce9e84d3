#include "relay/EnvironmentSecret.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace vellaro {

std::string TakeEnvironmentSecret(const std::string& name) {
    std::string value;
    bool found = false;
    // Every entry of that name, as getenv would find only the first.
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        if (text.size() <= name.size() || !text.starts_with(name) || text[name.size()] != '=')
            continue;
        char* bytes = *entry + name.size() + 1;
        const std::size_t length = text.size() - name.size() - 1;
        if (!found)
            value.assign(bytes, length);
        found = true;
        ::explicit_bzero(bytes, length);
    }
    // Fails only for an empty name or one holding "=", which callers never give.
    [[maybe_unused]] const int unset = ::unsetenv(name.c_str());
    return value;
}

} // namespace vellaro
