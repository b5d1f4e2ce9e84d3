#include "TerminationSignals.h"

#include "platform/SignalPipe.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

namespace vellaro {

void OnTerminationSignals(QObject& context, std::function<void(const char* name)> onSignal) {
    const int pipeEnd = RouteSignalsToPipe({SIGTERM, SIGINT});
    if (pipeEnd < 0)
        return; // the default action, ending at once, still applies
    auto* notifier = new QSocketNotifier(pipeEnd, QSocketNotifier::Read, &context);
    QObject::connect(notifier, &QSocketNotifier::activated, &context,
                     [pipeEnd, onSignal = std::move(onSignal)] {
                         char byte;
                         while (::read(pipeEnd, &byte, 1) > 0)
                             onSignal(byte == SIGINT ? "SIGINT" : "SIGTERM");
                     });
}

} // namespace vellaro
