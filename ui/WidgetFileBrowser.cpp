#include "ui/WidgetFileBrowser.h"

#include "platform/IoError.h"
#include "widgets/browser/DirectoryList.h"

#include <cerrno>

namespace vellaro {

void WidgetFileBrowser::selectDrive(char /*drive*/) {
    throw IoError::fromErrno(ENODEV);
}

void WidgetFileBrowser::showDirectory(const std::string& directory) {
    directories_.showDirectory(directory);
}

} // namespace vellaro
