/*
 * Turns the counts and sizes of an import into one line of text. Each thing worth telling becomes
 * a part, the approximations first and the cut last, and the parts are joined at the end.
 */
#include "import/ImportSummary.h"

#include <algorithm>
#include <vector>

namespace vellaro {

namespace {

std::string counted(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// first–last, with an en dash as the summary's ranges are written.
std::string range(std::int64_t first, std::int64_t last) {
    return std::to_string(first) + "\u2013" + std::to_string(last);
}

} // namespace

std::string ImportSummary(const ImportResult& result) {
    std::vector<std::string> parts;
    if (result.standIns)
        parts.push_back(counted(result.standIns, "character shown by a stand-in",
                                "characters shown by a stand-in"));
    if (result.blocks)
        parts.push_back(counted(result.blocks, "block character shown as a plain cell",
                                "block characters shown as plain cells"));
    if (result.nearestColors)
        parts.push_back(counted(result.nearestColors, "colour replaced by the nearest of 16",
                                "colours replaced by the nearest of 16"));

    const std::int64_t lastCol = result.offsetCol + PictureCols - 1;
    const std::int64_t lastRow = result.offsetRow + PictureRows - 1;
    // A window moved from the origin is told even when all of the art fits in it.
    const bool whole = result.offsetCol == 0 && result.offsetRow == 0 &&
                       result.width <= PictureCols && result.height <= PictureRows;
    if (!whole) {
        std::string cut =
            "picture " + std::to_string(result.width) + " \u00d7 " + std::to_string(result.height);
        // The range stops at the art's own edge when that comes first: width 100 at offset 40
        // gives the smaller of 119 and 99, so columns 40 to 99.
        const std::int64_t right = std::min(lastCol, result.width - 1);
        const std::int64_t bottom = std::min(lastRow, result.height - 1);
        // Art that ends before the window starts shares no cell with it: width 30 at offset 40
        // gives right 29, which is below 40.
        if (right < result.offsetCol || bottom < result.offsetRow)
            cut += " lies wholly outside columns " + range(result.offsetCol, lastCol) + ", rows " +
                   range(result.offsetRow, lastRow);
        else
            cut += " cut to columns " + range(result.offsetCol, right) + ", rows " +
                   range(result.offsetRow, bottom);
        parts.push_back(cut);
    }

    std::string line;
    // The separator goes before every part but the first, which finds line still empty.
    for (const std::string& part : parts)
        line += (line.empty() ? "" : "; ") + part;
    return line;
}

} // namespace vellaro
