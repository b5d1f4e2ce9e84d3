/*
 * Routes SIGTERM and SIGHUP through a pipe to the event loop, which keeps the picture and then
 * raises the same signal again.
 */
#include "ui/KeepOnSignals.h"

#include <csignal>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>

#include "platform/SignalPipe.h"
#include "settings/Settings.h"
#include "textfile/KeptPictures.h"

namespace vellaro {

void KeepPictureOnEndingSignals(QObject& context) {
    const int pipeEnd = RouteSignalsToPipe({SIGTERM, SIGHUP});
    if (pipeEnd < 0)
        return; // the signals end the program at once, as before
    auto* notifier = new QSocketNotifier(pipeEnd, QSocketNotifier::Read, &context);
    QObject::connect(notifier, &QSocketNotifier::activated, &context, [pipeEnd] {
        char number = 0;
        if (::read(pipeEnd, &number, 1) != 1)
            return;
        KeepPicture(StartDir);
        // The default action must be back before the raise; with the routing still in place the
        // signal would not end the program.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(number, &fallback, nullptr);
        ::raise(number);
    });
}

} // namespace vellaro
