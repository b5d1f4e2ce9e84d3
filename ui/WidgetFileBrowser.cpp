#include "ui/WidgetFileBrowser.h"

#include <cerrno>
#include <cstdlib>

#include "platform/DirectoryEntries.h"
#include "platform/IoError.h"
#include "widgets/browser/DirectoryList.h"

namespace vellaro {

void WidgetFileBrowser::selectDrive(char /*drive*/) {
    throw IoError::fromErrno(ENODEV);
}

void WidgetFileBrowser::showDirectory(const std::string& directory) {
    // At start-up the browser already shows the current directory, usually
    // the initial one: showing it again would only list it all once more.
    if (char* const resolved = ::realpath(directory.c_str(), nullptr)) {
        const bool shown =
            resolved == directories_.directory() && directories_.directory() == CurrentDirectory();
        std::free(resolved);
        if (shown)
            return;
    }
    directories_.showDirectory(directory);
}

} // namespace vellaro
