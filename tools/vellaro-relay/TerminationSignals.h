#pragma once

#include <functional>

class QObject;

namespace vellaro {

// From now on SIGTERM and SIGINT no longer end the program at once: each one
// calls onSignal from context's event loop with its name ("SIGTERM",
// "SIGINT"), so that the program can end in order.
void OnTerminationSignals(QObject& context, std::function<void(const char* name)> onSignal);

} // namespace vellaro
