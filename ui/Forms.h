#pragma once

namespace vellaro {

// The program entry's steps before its windows: the application's title and
// help file name, message boxes for the program's messages, and writes past
// the file-size limit made to fail instead of ending the program.
void InitApplication();

// Creates the three windows in their order: the main window (which runs its
// FormCreate), then the setup dialog, then the rectangle selection dialog.
void CreateForms();

// Destroys them, the dialogs first; the main window's FormDestroy saves the
// settings.
void DestroyForms();

} // namespace vellaro
