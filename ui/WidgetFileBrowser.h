#pragma once

#include <string>

#include "settings/InitialDir.h"

namespace vellaro {

class DirectoryList;

// The start-up step's view of the browser widgets. The volume box needs no
// part in it: linked to the directory list, it follows whatever that shows.
class WidgetFileBrowser final : public FileBrowser {
public:
    explicit WidgetFileBrowser(DirectoryList& directories) : directories_(directories) {}

    // Raises IoError("No such device"): volumes here have no drive letters.
    void selectDrive(char drive) override;

    // DirectoryList::showDirectory, unless the list shows directory already
    // and it is the current one: raises IoError when directory cannot be
    // entered.
    void showDirectory(const std::string& directory) override;

private:
    DirectoryList& directories_;
};

} // namespace vellaro
