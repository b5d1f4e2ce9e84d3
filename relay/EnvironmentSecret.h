#pragma once

#include <string>

namespace vellaro {

// The value of the environment variable name (empty when it is not set),
// taken out of the environment: the variable is removed, and its bytes in the
// process's memory are overwritten first, so that nothing that reads the
// process later (/proc/PID/environ, a core file) finds them there.
std::string TakeEnvironmentSecret(const std::string& name);

} // namespace vellaro
