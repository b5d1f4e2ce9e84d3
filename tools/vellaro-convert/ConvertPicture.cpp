/*
 * Turns one input into output bytes in two steps joined by the global Picture and SelectionRect:
 * loading fills the picture, then encoding sets the rectangle and reads the cells inside it.
 * Loading must therefore come first, and each picture must be encoded before the next input is
 * loaded.
 */
#include "ConvertPicture.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "ConvertError.h"
#include "PngOutput.h"
#include "import/AnsiImport.h"
#include "import/ImportSummary.h"
#include "import/IrcImport.h"
#include "picture/Bounds.h"
#include "picture/Picture.h"
#include "platform/Cp1252.h"
#include "platform/DescriptorIo.h"
#include "platform/IoError.h"
#include "textfile/ColorTextReader.h"
#include "textfile/ColorTextWriter.h"

namespace vellaro {

namespace {

// The whole of input, up to MaxImportSize bytes.
std::string readWhole(const std::string& input) {
    // Standard input is duplicated so that the owner closes the copy and descriptor 0 stays open.
    FileDescriptor file = input == "-" ? FileDescriptor(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0))
                                       : OpenForReading(input);
    if (!file.valid())
        throw IoError::fromErrno(errno);
    // The extra byte tells a full input from one too long: 67,108,864 bytes pass, while a longer
    // input stops at 67,108,865 and is refused.
    std::string bytes = ReadAtMost(file.get(), MaxImportSize + 1);
    if (bytes.size() > MaxImportSize)
        throw ConvertError(input, "larger than 64 MiB, more than --import reads");
    return bytes;
}

// Needs options.import to hold a value, which LoadInput checks before calling.
std::string import(const std::string& input, const ConvertOptions& options) {
    const std::string bytes = readWhole(input);
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    // Standard input has no file name to judge by, so an empty one is passed.
    const ImportKind kind =
        ResolveImportKind(*options.import, input == "-" ? std::string_view() : input, span);
    const ImportResult result = kind == ImportKind::Ansi ? ImportAnsi(span, options.offset)
                                                         : ImportIrc(span, options.offset);
    Picture = result.cells;
    SelectionRect.Top = SelectionRect.Bottom = 100;
    return ImportSummary(result);
}

} // namespace

std::string LoadInput(const std::string& input, const ConvertOptions& options) {
    try {
        if (options.import)
            return import(input, options);
        if (input == "-")
            ReadPictureFrom(STDIN_FILENO, false);
        else
            ReadPictureText(input);
        return {};
    } catch (const IoError& error) {
        throw ConvertError(input, error.what());
    }
}

std::string EncodeOutput(const std::string& output, bool png, const ConvertOptions& options) {
    if (options.area == ConvertOptions::Area::Full)
        SelectionRect = TCellRect{0, 0, PictureCols - 1, PictureRows - 1};
    else
        FindContentBounds();
    if (png) {
        // An area without cells comes out inverted: Left 5 with Right 4 would give an image 0
        // pixels wide, so it is refused before encoding.
        const TCellRect area = ClipToPicture(SelectionRect);
        if (area.Right < area.Left || area.Bottom < area.Top)
            throw ConvertError(output, "nothing to draw (blank picture); use --area full to "
                                       "draw all cells");
        try {
            return EncodePicturePng(Picture, area);
        } catch (const std::runtime_error& error) {
            // Rethrown as ConvertError, the type that the callers in main.cpp catch.
            throw ConvertError(output, error.what());
        }
    }
    const std::string text = EncodePictureText(Picture, SelectionRect);
    return options.encoding == ConvertOptions::Encoding::Utf8 ? Cp1252ToShownUtf8(text) : text;
}

} // namespace vellaro
