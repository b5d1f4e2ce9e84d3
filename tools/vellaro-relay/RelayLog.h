#pragma once

#include <string_view>

namespace vellaro {

// Says text on stderr as a line of the relay's log.
void Say(std::string_view text);

// The exit status of a relay whose arguments or configuration are wrong:
// starting it again cannot mend them, so its user unit does not
// (RestartPreventExitStatus=2).
inline constexpr int WrongArgumentsStatus = 2;

// Says reason, which names the wrong argument, configuration line or file, as
// one line of the log, then where the right ones are told, on a line of its
// own; WrongArgumentsStatus, for main to return. Every error of the command
// line and the configuration goes this way, whatever the option.
int RefuseArguments(std::string_view reason);

} // namespace vellaro
