#pragma once

#include "RelayOptions.h"

class QCoreApplication;

namespace vellaro {

// Runs the relay for options.via, a client the user runs, until the end of
// app's event loop; the program's exit status.
int PlayThroughClient(QCoreApplication& app, const RelayOptions& options);

} // namespace vellaro
