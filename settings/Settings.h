#pragma once

#include <string>

#include "settings/BoundedText.h"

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
// settings file, taking the default for a missing file or key. A settings file
// that cannot be read (not a regular file, or larger than
// IniFile::MaxFileBytes, among others) gives the defaults too. Raises IoError
// when there is no current directory (it was removed), leaving StartDir empty.
void LoadSettings();

// Writes every setting to the settings file, creating it when needed; a value
// holding CR or LF is left out, its key keeping what the file had. Raises
// IoError("Unable to write to " + the file's path) when the file cannot be
// written, or cannot be read first (its other lines must survive); the file
// then keeps its previous content.
void SaveSettings();

} // namespace vellaro
