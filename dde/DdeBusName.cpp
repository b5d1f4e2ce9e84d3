/*
 * Escapes a service name into a bus name such that two services share one only if they differ
 * merely in letter case.
 */
#include "dde/DdeBusName.h"

#include <cstddef>

#include "dde/DdeContract.h"
#include "platform/AsciiText.h"

namespace vellaro {

namespace {

// The D-Bus limit on the length of any bus name.
constexpr std::size_t MaxBusNameLength = 255;

// The underscore is not kept, since it marks an escape: "_" itself becomes "_5f".
bool kept(char ch, bool first) {
    return (ch >= 'a' && ch <= 'z') || ch == '-' || (IsAsciiDigit(ch) && !first);
}

} // namespace

std::optional<std::string> DdeBusName(std::string_view service) {
    if (service.empty())
        return std::nullopt;
    static constexpr char hex[] = "0123456789abcdef";
    std::string name = dde::BusNamePrefix;
    for (std::size_t i = 0; i < service.size(); ++i) {
        const char ch = LowerAscii(service[i]);
        if (ch <= ' ' || ch > '~')
            return std::nullopt;
        if (kept(ch, i == 0)) {
            name += ch;
        } else {
            name += '_';
            name += hex[(unsigned char)ch >> 4];
            name += hex[(unsigned char)ch & 0xF];
        }
    }
    // The prefix takes 16 characters and an escape three, so 79 escaped characters fit and 80 do
    // not.
    if (name.size() > MaxBusNameLength)
        return std::nullopt;
    return name;
}

} // namespace vellaro
