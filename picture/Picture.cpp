#include "picture/Picture.h"

namespace vellaro {

TCellPicture Picture{};
TCellPicture UndoPicture{};
TCellRect SelectionRect{};

void SetCell(std::int32_t Col, std::int32_t Row, std::uint8_t Fore, std::uint8_t Back,
             std::uint8_t Ch) {
    if (InPicture(Col, Row))
        Picture[Col][Row] = TCharCell{Fore, Back, Ch};
}

void ClearPicture() {
    for (auto& column : Picture)
        column.fill(TCharCell{0, 15, 32});
}

void CopyPicture(TCellPicture& Dest, const TCellPicture& Source) {
    Dest = Source;
}

} // namespace vellaro
