#include "PngOutput.h"

#include "cellfont/CellFont.h"
#include "picture/Palette.h"
#include "picture/Picture.h"
#include "platform/Messages.h"
#include "platform/ReplacingFile.h"

#include <png.h>

#include <memory>
#include <vector>

namespace vellaro {

namespace {

// The cells of area, which lies in the picture, CellWidth x CellHeight pixels
// a cell as the editor's grid shows them without the lattice: each pixel the
// palette index of the cell's foreground where its glyph has a pixel, of its
// background elsewhere; rows from the top.
std::vector<std::uint8_t> drawCells(const TCellRect& area, int width) {
    std::vector<std::uint8_t> pixels(std::size_t(width) * (area.Bottom - area.Top + 1) *
                                     CellHeight);
    for (int row = area.Top; row <= area.Bottom; ++row)
        for (int col = area.Left; col <= area.Right; ++col) {
            const TCharCell& cell = Picture[col][row];
            DrawGlyph(GlyphOf(cell.Ch), cell.Fore, cell.Back,
                      pixels.data() + std::size_t(row - area.Top) * CellHeight * width +
                          std::size_t(col - area.Left) * CellWidth,
                      width);
        }
    return pixels;
}

// libpng's image description, freed however the write ends.
struct PngImage : png_image {
    PngImage() : png_image{} { version = PNG_IMAGE_VERSION; }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    ~PngImage() { png_image_free(this); }
};

} // namespace

bool IsPngFileName(const std::string& FileName) {
    return FileName.size() >= 4 && FileName.compare(FileName.size() - 4, 4, ".png") == 0;
}

bool WritePicturePng(const std::string& FileName) {
    const TCellRect area = ClipToPicture(SelectionRect);
    if (area.Right < area.Left || area.Bottom < area.Top) {
        ShowErrorMessage("The area holds no cell of the picture; there is nothing to draw.");
        return false;
    }

    // Sixteen colours: a palette image of four bits a pixel, compressed for
    // speed rather than size.
    PngImage image;
    image.width = png_uint_32(area.Right - area.Left + 1) * CellWidth;
    image.height = png_uint_32(area.Bottom - area.Top + 1) * CellHeight;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.flags = PNG_IMAGE_FLAG_FAST;
    image.colormap_entries = png_uint_32(Palette.size());
    std::uint8_t colormap[3 * std::tuple_size_v<decltype(Palette)>];
    for (std::size_t i = 0; i < Palette.size(); ++i) {
        colormap[3 * i] = std::uint8_t(Palette[i] >> 16);
        colormap[3 * i + 1] = std::uint8_t(Palette[i] >> 8);
        colormap[3 * i + 2] = std::uint8_t(Palette[i]);
    }
    const std::vector<std::uint8_t> pixels = drawCells(area, int(image.width));
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    const auto png = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    if (!png_image_write_to_memory(&image, png.get(), &size, 0, pixels.data(),
                                   png_int_32(image.width), colormap)) {
        ShowErrorMessage(std::string("The image could not be encoded: ") + image.message);
        return false;
    }

    ReplacingFile file;
    if (file.open(FileName) != 0) {
        ShowErrorMessage("File creation recused by Operating System.");
        return false;
    }
    file.write(std::string_view(reinterpret_cast<const char*>(png.get()), size));
    file.commit();
    return true;
}

} // namespace vellaro
