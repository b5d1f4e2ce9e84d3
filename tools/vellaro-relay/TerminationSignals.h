#pragma once

class QCoreApplication;

namespace vellaro {

// Makes SIGTERM and SIGINT end app's event loop, so that the relay ends as
// on any normal exit: its connection closed and its bus name released.
void QuitOnTerminationSignals(QCoreApplication& app);

} // namespace vellaro
