/*
 * Copies the setup dialog's values between the settings variables and a SetupValues. InitialDir is
 * normalised on the way in, so CurrentSetup after ApplySetup can differ from what was passed.
 */
#include "settings/SetupValues.h"

#include <algorithm>

#include "settings/Settings.h"

namespace vellaro {

SetupValues CurrentSetup() {
    return {InitialDir, DDEServ, Grid, AlertOW, SmartSel};
}

void ApplySetup(const SetupValues& values) {
    InitialDir = NormalizedInitialDir(values.InitialDir);
    DDEServ = values.DDEServ;
    Grid = values.Grid;
    AlertOW = values.AlertOW;
    SmartSel = values.SmartSel;
}

std::string NormalizedInitialDir(std::string_view text) {
    constexpr std::size_t capacity = decltype(InitialDir)::capacity;
    std::string directory(text.substr(0, capacity));
    // Adding first and trimming afterwards covers every ending: "/a" and "/a//" both become "/a/",
    // and empty text becomes "/".
    directory += '/';
    while (directory.size() > 1 && directory.ends_with("//"))
        directory.pop_back();
    // 1023 characters without a final "/" have grown to 1024 here and lose the added one again.
    directory.resize(std::min(directory.size(), capacity));
    return directory;
}

std::ostream& operator<<(std::ostream& out, const SetupValues& values) {
    return out << "{InitialDir \"" << values.InitialDir << "\", DDEServ \"" << values.DDEServ
               << "\", Grid " << values.Grid << ", AlertOW " << values.AlertOW << ", SmartSel "
               << values.SmartSel << "}";
}

} // namespace vellaro
