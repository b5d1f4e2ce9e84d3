/*
 * Prints cells and rectangles as text; the int casts keep the 8-bit fields from being streamed as
 * characters.
 */
#include "picture/Cell.h"

namespace vellaro {

std::ostream& operator<<(std::ostream& out, const TCharCell& cell) {
    out << "{fore " << int(cell.Fore) << ", back " << int(cell.Back) << ", ch ";
    // Only printable ASCII is quoted: 65 shows as 'A', 200 as the number.
    if (cell.Ch >= 32 && cell.Ch < 127)
        out << '\'' << char(cell.Ch) << '\'';
    else
        out << int(cell.Ch);
    return out << '}';
}

std::ostream& operator<<(std::ostream& out, const TCellRect& rect) {
    return out << "{" << rect.Left << ", " << rect.Top << ", " << rect.Right << ", " << rect.Bottom
               << "}";
}

} // namespace vellaro
