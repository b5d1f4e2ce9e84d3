#pragma once

#include <exception>
#include <utility>

namespace vellaro {

// The application's default error handler: shows an error that left an
// event handler (the run-time's IoError or any other std::exception) in the
// box of ShowExceptionBox.
void HandleException(const std::exception& error) noexcept;

// Runs one event handler under the default error handler. An exception
// abandons the handler at the point where it was raised, is shown, and goes
// no further: it never unwinds through Qt's frames. Every signal connection,
// callback and event override of the windows runs its handler through here.
template <class Handler> void RunGuarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        HandleException(error);
    }
}

// A callable that runs receiver->handler(args...) under RunGuarded, for
// connect() and the grids' callbacks:
//     connect(pbExit, &QPushButton::clicked, this, Guarded(this, &TfrmPrincipal::pbExitClick));
template <class Receiver, class... Args>
auto Guarded(Receiver* receiver, void (Receiver::*handler)(Args...)) {
    return [receiver, handler](Args... args) {
        RunGuarded([&] { (receiver->*handler)(std::forward<Args>(args)...); });
    };
}

} // namespace vellaro
