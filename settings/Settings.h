#pragma once

#include "settings/BoundedText.h"

#include <string>

namespace vellaro {

// The directory the process was started in: where the settings file, the
// start-up picture and the play file live. No trailing "/" except for "/".
// Set by LoadSettings and never changed afterwards.
extern std::string StartDir;

// The settings, read from the settings file at start-up and written back at
// exit. Text settings are cut to their capacity whenever they are assigned.
extern BoundedText<1023> InitialDir; // directory the file browser starts in
extern bool Grid;                    // draw a one-pixel lattice between cells
extern bool AlertOW;                 // ask before Save As replaces a file
extern BoundedText<10> Delay;        // delay argument of the play command
extern BoundedText<30> DDEServ;      // service name of the IRC client
extern bool SmartSel;                // write the content bounds, not a chosen rectangle

// StartDir + "/VELLRO.INI".
std::string SettingsFileName();

// Sets StartDir from the current directory, then reads every setting from the
// settings file, taking the default for a missing file or key.
void LoadSettings();

// Writes every setting to the settings file, creating it when needed. Raises
// IoError("Unable to write to " + the file's path) when it cannot be written;
// the file then keeps its previous content.
void SaveSettings();

} // namespace vellaro
