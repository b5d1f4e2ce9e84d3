#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "picture/Cell.h"

namespace vellaro {

inline constexpr int PictureCols = 80;
inline constexpr int PictureRows = 50;

// Indexed by column, then row: all the cells of column 0 come first.
using TCellPicture = std::array<std::array<TCharCell, PictureRows>, PictureCols>;

// The one picture being edited, its one-level undo copy, and the area that
// Save As and Play write. They live for the whole run.
extern TCellPicture Picture;
extern TCellPicture UndoPicture;
extern TCellRect SelectionRect;

// True when (Col, Row) names a cell of the picture.
constexpr bool InPicture(std::int32_t Col, std::int32_t Row) {
    return Col >= 0 && Col < PictureCols && Row >= 0 && Row < PictureRows;
}

// The part of Rect that lies in the picture: empty (Right < Left or Bottom <
// Top) when none of it does.
constexpr TCellRect ClipToPicture(const TCellRect& Rect) {
    return TCellRect{std::max(Rect.Left, std::int32_t{0}), std::max(Rect.Top, std::int32_t{0}),
                     std::min(Rect.Right, std::int32_t{PictureCols - 1}),
                     std::min(Rect.Bottom, std::int32_t{PictureRows - 1})};
}

// Stores a cell of Picture; positions outside the picture are ignored.
// Inline, as the reader calls it for every byte it places.
inline void SetCell(std::int32_t Col, std::int32_t Row, std::uint8_t Fore, std::uint8_t Back,
                    std::uint8_t Ch) {
    if (InPicture(Col, Row))
        Picture[Col][Row] = TCharCell{Fore, Back, Ch};
}

// Every cell of Picture becomes a black-on-white space. UndoPicture and
// SelectionRect are left alone.
void ClearPicture();

// Copies all cells of Source onto Dest.
void CopyPicture(TCellPicture& Dest, const TCellPicture& Source);

} // namespace vellaro
