#pragma once

#include <string_view>

namespace vellaro {

// Says text on stderr as a line of the relay's log.
void Say(std::string_view text);

} // namespace vellaro
