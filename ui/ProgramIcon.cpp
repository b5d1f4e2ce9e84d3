/*
 * Paints two pixmaps in code: one straight from the palette, one by filling a temporary picture
 * and rendering its top left corner.
 */
#include "ui/ProgramIcon.h"

#include <memory>

#include <QPainter>

#include "picture/Palette.h"
#include "widgets/CellPainter.h"

namespace vellaro {

QPixmap PaletteIcon() {
    QPixmap pixmap(32, 32);
    QPainter painter(&pixmap);
    // Four squares to a row: index 6 lands at x 16, y 8.
    for (int index = 0; index < 16; ++index)
        painter.fillRect(index % 4 * 8, index / 4 * 8, 8, 8, QColor::fromRgb(QRgb(Palette[index])));
    return pixmap;
}

QPixmap LettersIcon() {
    // Palette indices: 9 red, 11 yellow, 10 lime, 14 aqua, 12 blue, 13 fuchsia, 0 black.
    struct Letter {
        int col, row;
        std::uint8_t fore, back;
        char ch;
    };
    const Letter letters[] = {{0, 0, 9, 0, 'I'},  {1, 0, 11, 0, 'R'}, {2, 0, 10, 0, 'C'},
                              {3, 0, 14, 0, ' '}, {0, 1, 0, 12, ' '}, {1, 1, 0, 13, 'a'},
                              {2, 1, 0, 11, 'r'}, {3, 1, 0, 10, 't'}};
    // On the heap: a whole picture is 12 KB.
    const auto picture = std::make_unique<TCellPicture>();
    for (const Letter& letter : letters)
        (*picture)[letter.col][letter.row] =
            TCharCell{letter.fore, letter.back, std::uint8_t(letter.ch)};
    // The rectangle includes its last column and row: 4 columns of 8 pixels by 2 rows of 16 give
    // 32 x 32.
    return QPixmap::fromImage(RenderPictureImage(*picture, TCellRect{0, 0, 3, 1}));
}

} // namespace vellaro
