/*
 * Defines the shared picture state and its whole-array operations.
 */
#include "picture/Picture.h"

namespace vellaro {

// TCharCell's default members make both pictures start blank.
TCellPicture Picture{};
TCellPicture UndoPicture{};
TCellRect SelectionRect{};

void ClearPicture() {
    for (auto& column : Picture)
        column.fill(TCharCell{0, 15, 32});
}

void CopyPicture(TCellPicture& Dest, const TCellPicture& Source) {
    Dest = Source;
}

} // namespace vellaro
