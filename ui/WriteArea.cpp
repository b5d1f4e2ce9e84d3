/*
 * Takes the area from the picture's content or from the user; the dialog opens on whatever
 * SelectionRect last held.
 */
#include "ui/WriteArea.h"

#include "picture/Bounds.h"
#include "picture/Picture.h"
#include "settings/Settings.h"
#include "ui/unit3.h"

namespace vellaro {

bool ChooseWriteArea() {
    if (SmartSel) {
        FindContentBounds();
        return true;
    }
    dlgSelection->setArea(SelectionRect);
    if (dlgSelection->exec() != QDialog::Accepted)
        return false;
    SelectionRect = dlgSelection->area();
    return true;
}

} // namespace vellaro
