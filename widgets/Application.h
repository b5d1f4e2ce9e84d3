#pragma once

#include <string>

namespace vellaro {

// The application object's own settings, given by the program entry.
struct TApplication {
    std::string Title;    // caption of the default error handler's box
    std::string HelpFile; // assigned; no command opens it
};

extern TApplication Application;

} // namespace vellaro
