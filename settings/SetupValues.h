#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace vellaro {

// The settings that the setup dialog edits, as it shows them and hands them
// back.
struct SetupValues {
    std::string InitialDir;
    std::string DDEServ;
    bool Grid = false;
    bool AlertOW = true;
    bool SmartSel = true;

    friend bool operator==(const SetupValues&, const SetupValues&) = default;
};

// For a failed check to show which values it got.
std::ostream& operator<<(std::ostream& out, const SetupValues& values);

// The current settings.
SetupValues CurrentSetup();

// Stores values into the settings: InitialDir normalised as below, DDEServ cut
// to its capacity, the three switches as given.
void ApplySetup(const SetupValues& values);

// A directory as InitialDir keeps it: cut to InitialDir's capacity, then
// ending in exactly one "/" ("/" stays "/"). Text that fills the capacity
// has no room for an added "/" and keeps its end as it is.
std::string NormalizedInitialDir(std::string_view text);

} // namespace vellaro
