/*
 * Moves the browser to InitialDir; a colon found at index 1 guarantees that directory[0] exists,
 * however short the text.
 */
#include "settings/InitialDir.h"

#include "platform/DirectoryEntries.h"
#include "settings/Settings.h"

namespace vellaro {

void ApplyInitialDir(FileBrowser& browser) {
    const std::string& directory = InitialDir;
    if (directory.find(':') == 1)
        browser.selectDrive(directory[0]);
    if (IsDirectory(directory))
        browser.showDirectory(directory);
}

} // namespace vellaro
