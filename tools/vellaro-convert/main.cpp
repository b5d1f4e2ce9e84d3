// vellaro-convert: turns a picture file into IRC colour text or a PNG image,
// for scripts.

#include "ConvertOptions.h"
#include "PngOutput.h"

#include "picture/Bounds.h"
#include "picture/Picture.h"
#include "platform/FileSizeSignal.h"
#include "platform/IoError.h"
#include "textfile/ColorTextReader.h"
#include "textfile/ColorTextWriter.h"
#include "Version.h"

#include <iostream>
#include <unistd.h>

using namespace vellaro;

int main(int argc, char** argv) {
    // Past a file-size limit the write fails and is reported like any other.
    IgnoreFileSizeSignal();
    const auto options = ParseConvertArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::cerr << ConvertUsage;
        return 2;
    }
    if (options->help) {
        std::cout << ConvertUsage;
        return 0;
    }
    if (options->version) {
        std::cout << "vellaro-convert " VELLARO_VERSION "\n";
        return 0;
    }

    try {
        if (options->input == "-")
            ReadPictureFrom(STDIN_FILENO, false);
        else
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
        // The writer writes its own standard output through that name.
        if (!WritePictureText(options->output == "-" ? "/dev/stdout" : options->output))
            return 1;
    } catch (const IoError& error) {
        std::cerr << "vellaro-convert: " << options->output << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}
