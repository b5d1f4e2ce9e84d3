#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellaro {

// The well-known bus name that the server of a DDE service owns, or nothing
// when the service name cannot be one: an empty name, or one holding anything
// but printable ASCII other than the space. Letters fold to lower case, since
// DDE compares service names without regard to case; letters, digits and "-"
// are kept, and every other character (and a leading digit) becomes "_" and
// its two lower-case hexadecimal digits. "mIRC" gives "org.vellaro.dde.mirc".
std::optional<std::string> DdeBusName(std::string_view service);

} // namespace vellaro
