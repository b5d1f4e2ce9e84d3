#pragma once

#include <string>

namespace vellaro {

// What the start-up step needs of the file browser.
class FileBrowser {
public:
    virtual ~FileBrowser() = default;

    // Makes the drive named by a letter current. This platform has no drive
    // letters, so the real browser raises IoError for every letter.
    virtual void selectDrive(char drive) = 0;

    // Shows an existing directory in the directory list, which also makes it
    // the process's current directory and refills the file list.
    virtual void showDirectory(const std::string& directory) = 0;
};

// Points the browser at InitialDir: a "X:" prefix selects drive X first (and
// raises IoError here); an existing directory is then shown; one that does not
// exist leaves the browser where it is.
void ApplyInitialDir(FileBrowser& browser);

} // namespace vellaro
