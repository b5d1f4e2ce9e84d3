#include "PngOutput.h"

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <png.h>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

#include "cellfont/CellFont.h"
#include "picture/Palette.h"
#include "picture/Picture.h"

namespace vellaro {

namespace {

// Two palette indices a byte, the left pixel in the high nibble.
constexpr int BitsPerPixel = 4;

// The cells of area, which lies in the picture, as the editor's grid shows
// them without the lattice, CellWidth x CellHeight pixels a cell, each pixel
// the palette index of the cell's foreground where its glyph has a pixel, of
// its background elsewhere: the image's rows from the top, rowBytes each,
// packed BitsPerPixel a pixel.
std::vector<std::uint8_t> drawCells(const TCellPicture& picture, const TCellRect& area,
                                    std::size_t rowBytes) {
    static_assert(BitsPerPixel == 4, "cells are drawn two pixels a byte");
    std::vector<std::uint8_t> rows(rowBytes * CellHeight * (area.Bottom - area.Top + 1));
    for (int row = area.Top; row <= area.Bottom; ++row)
        for (int col = area.Left; col <= area.Right; ++col) {
            const TCharCell& cell = picture[col][row];
            DrawGlyphPacked(GlyphOf(cell.Ch), cell.Fore, cell.Back,
                            rows.data() + std::size_t(row - area.Top) * CellHeight * rowBytes +
                                std::size_t(col - area.Left) * CellWidth / 2,
                            std::ptrdiff_t(rowBytes));
        }
    return rows;
}

// Where the encoder's bytes go: a buffer made large enough beforehand, so
// that writing allocates nothing while libpng may jump out.
struct PngBuffer {
    std::uint8_t* data;
    std::size_t capacity;
    std::size_t size = 0;
};

void writeToBuffer(png_structp png, png_bytep bytes, png_size_t count) {
    auto* buffer = static_cast<PngBuffer*>(png_get_io_ptr(png));
    if (count > buffer->capacity - buffer->size)
        png_error(png, "the image grew past its bound");
    std::copy_n(bytes, count, buffer->data + buffer->size);
    buffer->size += count;
}

void flushNothing(png_structp) {}

// The error's text, kept for the message, as libpng gives it only here;
// copied without allocating, as nothing may throw through libpng.
using PngError = char[128];

void keepError(png_structp png, png_const_charp message) {
    char* const error = *static_cast<PngError*>(png_get_error_ptr(png));
    std::snprintf(error, sizeof(PngError), "%s", message);
    std::longjmp(png_jmpbuf(png), 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Encodes rows (height of them, rowBytes each) into buffer. libpng reports
// its errors by a long jump back here, so nothing between the jump and its
// landing may need destroying: no C++ object lives in this frame. False
// after an error, whose text is in error.
bool encode(png_structp png, png_infop info, const std::uint8_t* rows, std::size_t rowBytes,
            png_uint_32 width, png_uint_32 height, const png_color* colours, int colourCount,
            PngBuffer* buffer) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, buffer, writeToBuffer, flushNothing);
    png_set_IHDR(png, info, width, height, BitsPerPixel, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_PLTE(png, info, colours, colourCount);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    // Chosen by measurement on ANSI art (see docs/performance.md): zlib's
    // fastest level over unfiltered rows takes half the time of its
    // default level 3 for files some 14% larger; filters and the run-length
    // strategy cost more and make files larger still.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < height; ++y)
        png_write_row(png, rows + y * rowBytes);
    png_write_end(png, info);
    return true;
}

// libpng's write state, freed however the encoding ends.
class PngWriter {
public:
    explicit PngWriter(PngError* error) {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, keepError, ignoreWarning);
        if (png_)
            info_ = png_create_info_struct(png_);
    }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    ~PngWriter() { png_destroy_write_struct(&png_, &info_); }

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

} // namespace

bool IsPngFileName(const std::string& FileName) {
    if (FileName.size() < 4)
        return false;
    std::string extension = FileName.substr(FileName.size() - 4);
    for (char& ch : extension)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return extension == ".png";
}

std::string EncodePicturePng(const TCellPicture& picture, const TCellRect& rect) {
    const TCellRect area = ClipToPicture(rect);

    // Sixteen colours: a palette image of four bits a pixel.
    const auto width = png_uint_32(area.Right - area.Left + 1) * CellWidth;
    const auto height = png_uint_32(area.Bottom - area.Top + 1) * CellHeight;
    const std::size_t rowBytes = width * BitsPerPixel / 8;
    png_color colours[std::tuple_size_v<decltype(Palette)>];
    for (std::size_t i = 0; i < Palette.size(); ++i)
        colours[i] = png_color{std::uint8_t(Palette[i] >> 16), std::uint8_t(Palette[i] >> 8),
                               std::uint8_t(Palette[i])};
    const std::vector<std::uint8_t> rows = drawCells(picture, area, rowBytes);

    // Room for the rows stored without compression, each with its filter
    // byte, in deflate's blocks, and the chunks around them.
    const std::size_t bound = compressBound(uLong((rowBytes + 1) * height)) + 4096;
    const auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
    PngBuffer buffer{bytes.get(), bound};
    PngError error = "out of memory";
    const PngWriter writer(&error);
    if (!writer.info() || !encode(writer.png(), writer.info(), rows.data(), rowBytes, width, height,
                                  colours, int(Palette.size()), &buffer))
        throw std::runtime_error(std::string("the image could not be encoded: ") + error);
    return std::string(reinterpret_cast<const char*>(bytes.get()), buffer.size);
}

} // namespace vellaro
