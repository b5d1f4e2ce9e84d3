/*
 * Holds the usage text and parses the command line in one pass, gathering file names and checking
 * area values as they come. Help and version return at once, so later arguments go unchecked, but
 * an earlier mistake still wins.
 */
#include "ConvertOptions.h"

namespace vellaro {

const char* const ConvertUsage =
    "Usage: vellaro-convert [--area content|full] INPUT OUTPUT\n"
    "\n"
    "Reads a colour text picture (ANSI art when INPUT ends in \".ans\") and writes\n"
    "it to OUTPUT as IRC colour text, or as a PNG image of 8 x 16 pixels a cell\n"
    "when OUTPUT ends in \".png\". INPUT - reads standard input (as IRC\n"
    "colour text); OUTPUT - writes the text to standard output.\n"
    "\n"
    "  --area content  write the bounds of the picture's content (the default)\n"
    "  --area full     write the whole 80 x 50 picture\n"
    "  --help          show this text\n"
    "  --version       show the version\n";

std::optional<ConvertOptions> ParseConvertArguments(const std::vector<std::string>& args) {
    ConvertOptions options;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string area;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        } else if (arg == "--version") {
            options.version = true;
            return options;
        } else if (arg == "--area") {
            // The next argument is taken as the value whatever it looks like; a final "--area" has
            // none and is refused.
            if (++i == args.size())
                return std::nullopt;
            area = args[i];
        } else if (arg.rfind("--area=", 0) == 0) {
            area = arg.substr(7);
        } else if (arg == "--") {
            // Everything after "--" is a file name, even with a leading dash.
            files.insert(files.end(), args.begin() + i + 1, args.end());
            break;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" has size 1, so it misses this branch and counts as a file name.
            return std::nullopt;
        } else {
            files.push_back(arg);
            // Skips the area check below, which would refuse the empty area.
            continue;
        }
        // Both spellings meet here; "--area=" gives an empty value and is refused, and a repeated
        // option overrides the earlier one.
        if (area == "content")
            options.area = ConvertOptions::Area::Content;
        else if (area == "full")
            options.area = ConvertOptions::Area::Full;
        else
            return std::nullopt;
    }
    if (files.size() != 2)
        return std::nullopt;
    options.input = files[0];
    options.output = files[1];
    return options;
}

} // namespace vellaro
