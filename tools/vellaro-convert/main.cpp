// vellaro-convert: turns a picture file into IRC colour text or a PNG image,
// for scripts.

#include "ConvertOptions.h"
#include "PngOutput.h"

#include "picture/Bounds.h"
#include "picture/Picture.h"
#include "platform/IoError.h"
#include "textfile/ColorTextReader.h"
#include "textfile/ColorTextWriter.h"

#include <iostream>

using namespace vellaro;

int main(int argc, char** argv) {
    const auto options = ParseConvertArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::cerr << ConvertUsage;
        return 2;
    }
    if (options->help) {
        std::cout << ConvertUsage;
        return 0;
    }

    try {
        ReadPictureText(options->input);
    } catch (const IoError& error) {
        std::cerr << "vellaro-convert: " << options->input << ": " << error.what() << '\n';
        return 1;
    }

    if (options->area == ConvertOptions::Area::Full)
        SelectionRect = TCellRect{0, 0, PictureCols - 1, PictureRows - 1};
    else
        FindContentBounds();

    try {
        // A creation failure has shown its own message on stderr.
        if (IsPngFileName(options->output))
            return WritePicturePng(options->output) ? 0 : 1;
        if (!WritePictureText(options->output))
            return 1;
    } catch (const IoError& error) {
        std::cerr << "vellaro-convert: " << options->output << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}
