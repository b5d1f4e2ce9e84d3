/*
 * Takes the file browser to the configured start directory, selecting a drive first if one is
 * named.
 */
#include "settings/InitialDir.h"

#include "settings/Settings.h"

#include <sys/stat.h>

namespace vellaro {

namespace {

bool isDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

void ApplyInitialDir(FileBrowser& browser) {
    const std::string& directory = InitialDir;
    // If selectDrive raises, the directory is not shown.
    if (directory.find(':') == 1)
        browser.selectDrive(directory[0]);
    if (isDirectory(directory))
        browser.showDirectory(directory);
}

} // namespace vellaro
