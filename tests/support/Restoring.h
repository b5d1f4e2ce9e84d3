#pragma once

#include <functional>
#include <string>
#include <utility>

#include "picture/Picture.h"
#include "settings/Settings.h"

namespace vellaro::test {

// Gives a variable back the value it had when the guard was made, when the
// guard goes: also when a check fails and leaves the test early.
template <typename T> class Restoring {
public:
    explicit Restoring(T& variable) : variable_(variable), saved_(variable) {}
    ~Restoring() { variable_ = std::move(saved_); }
    Restoring(const Restoring&) = delete;
    Restoring& operator=(const Restoring&) = delete;

private:
    T& variable_;
    T saved_;
};

// Runs undo when it goes, for what a variable cannot hold (the current
// directory, the file mode mask): also when a check fails early.
class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> undo) : undo_(std::move(undo)) {}
    ~ScopeExit() { undo_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> undo_;
};

// The core's globals, put back as they were: the picture, its undo copy, the
// remembered area, the start directory and every setting.
class SavedGlobals {
private:
    Restoring<TCellPicture> picture_{Picture};
    Restoring<TCellPicture> undoPicture_{UndoPicture};
    Restoring<TCellRect> selectionRect_{SelectionRect};
    Restoring<std::string> startDir_{StartDir};
    Restoring<BoundedText<1023>> initialDir_{InitialDir};
    Restoring<bool> grid_{Grid};
    Restoring<bool> alertOW_{AlertOW};
    Restoring<BoundedText<10>> delay_{Delay};
    Restoring<BoundedText<30>> ddeServ_{DDEServ};
    Restoring<bool> smartSel_{SmartSel};
};

} // namespace vellaro::test
