#pragma once

#include <cstddef>
#include <string>
#include <variant>

#include "relay/Refusal.h"

namespace vellaro {

// The longest first line of a password file read.
inline constexpr std::size_t MaxPasswordBytes = 1024;

// The password in the file path: its first line, without the LF and a CR
// before it. Refused unless path is a regular file that belongs to this
// process's user and gives its group and others no permission at all, so that
// no one else can have read or changed it (see OpenOwnFile); refused too when
// the line is empty,
// longer than MaxPasswordBytes, or holds a CR or NUL byte, which would end the
// line on the wire. The bytes read are overwritten once the password is taken
// from them.
std::variant<std::string, Refusal> ReadPasswordFile(const std::string& path);

} // namespace vellaro
