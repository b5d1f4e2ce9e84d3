#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "support/TempDir.h"

namespace vellaro::bench {

// A desktop of the bench's own, as a user's session has one: an X server
// (Xvfb, on a display it picks free), a window manager on it (openbox) and a
// D-Bus session bus. Started by the constructor, each waited for until it is
// ready; stopped by the destructor.
class XSession {
public:
    XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    ~XSession();

    // True when all three started; otherwise error() says what did not.
    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The variables that put a program started in it on this desktop:
    // DISPLAY, QT_QPA_PLATFORM=xcb, DBUS_SESSION_BUS_ADDRESS and a runtime
    // directory of its own, besides this process's other variables.
    const std::vector<std::string>& environment() const { return environment_; }

private:
    // Starts words, which says on its output, once ready, how to reach it:
    // that line goes to the environment after variable. False, with what
    // named in the error, when it said nothing in time.
    bool startReporting(pid_t& pid, const std::vector<std::string>& words,
                        const std::string& variable, const std::string& what);
    bool startServer();
    bool startBus();
    bool startWindowManager();

    test::TempDir runtime_;
    std::vector<std::string> environment_;
    pid_t server_ = -1, bus_ = -1, windowManager_ = -1;
    std::string error_;
};

// The session that every benchmark under X shares, started the first time
// it is asked for and stopped when the bench ends.
const XSession& SharedXSession();

} // namespace vellaro::bench
