#pragma once

#include <string>
#include <sys/types.h>
#include <variant>

#include "platform/FileDescriptor.h"
#include "relay/Refusal.h"

namespace vellaro {

// What a file the relay takes its options or its password from must be, and
// what a refusal says of it.
struct OwnFileRule {
    const char* kind;   // "a password file"
    mode_t forbidden;   // the permissions group and others must not have
    const char* risk;   // what they allow: "read or change it"
    const char* remedy; // "make it 0600 (chmod 600)"
};

// The file path opened for reading, without waiting: a FIFO without a writer
// or a device cannot hold the relay's start. It is judged by the open file
// itself, so that a name changed meanwhile cannot slip through: refused
// unless it is a regular file that belongs to this process's user and gives
// none of rule.forbidden, so that no one else can have changed it. A refusal
// starts with path as ShownText shows it.
std::variant<FileDescriptor, Refusal> OpenOwnFile(const std::string& path, const OwnFileRule& rule);

} // namespace vellaro
