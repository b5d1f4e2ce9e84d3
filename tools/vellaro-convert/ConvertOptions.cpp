/*
 * Turns the command line into ConvertOptions, or into an error text that points to --help.
 * ParseConvertArguments walks the arguments once, collecting file names and passing each option
 * with its value to setOption, which checks the value and stores it. Rules that involve several
 * options are checked after the walk, so the order of options does not matter for them. Parsing
 * stops at the first error.
 */
#include "ConvertOptions.h"

#include <charconv>
#include <utility>

#include "ConvertError.h"

namespace vellaro {

const char* const ConvertUsage =
    "Usage: vellaro-convert [OPTIONS] INPUT OUTPUT\n"
    "       vellaro-convert [OPTIONS] [--format text|png] --output-dir DIR INPUT...\n"
    "\n"
    "Reads a colour text picture as the editor does (ANSI art when INPUT ends in\n"
    "\".ans\": its codes shown, not applied) and writes it to OUTPUT as IRC colour\n"
    "text, or as a PNG image of 8 x 16 pixels a cell when OUTPUT ends in \".png\"\n"
    "(any case). INPUT - reads standard input (as IRC colour text); OUTPUT -\n"
    "writes the text to standard output. With --output-dir, each INPUT is\n"
    "written to DIR/NAME.txt or DIR/NAME.png, NAME its name without extension.\n"
    "\n"
    "  --area content         write the bounds of the picture's content (the default)\n"
    "  --area full            write the whole 80 x 50 picture\n"
    "  --import ansi          read ANSI art as a terminal shows it\n"
    "  --import irc           read IRC art (UTF-8, UTF-16, Windows-1252) as clients show it\n"
    "  --import auto          ansi for .ans, .asc, .diz or a SAUCE record, else irc\n"
    "  --offset COL,ROW       with --import, the 80 x 50 window of a larger picture\n"
    "                         (default 0,0)\n"
    "  --encoding windows-1252|utf-8\n"
    "                         the text output's encoding (default windows-1252, the\n"
    "                         editor's; it reads no other)\n"
    "  --output-dir DIR       convert every INPUT into DIR\n"
    "  --format text|png      what --output-dir writes (default text)\n"
    "  --help                 show this text\n"
    "  --version              show the version\n";

namespace {

// A value that is not one of those the option takes.
std::string refused(const std::string& option, const std::string& value, const char* accepted) {
    return ErrorLine(option, "unknown value \"" + value + "\" (accepted: " + accepted + ")");
}

// "COL,ROW": two decimal numbers of 0 or more.
std::optional<ImportOffset> parseOffset(const std::string& text) {
    // Splits at the first comma; in "1,2,3" the second part is then "2,3", which number refuses
    // because it does not end after the 2.
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    ImportOffset offset;
    const auto number = [](std::string_view part, std::int64_t& value) {
        // from_chars takes no leading space or plus sign and stops at the first character that
        // does not fit, so comparing end with the end of the part refuses "5x". The upper limit of
        // 1,000,000,000 keeps the offsets far from overflow in std::int64_t.
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return !part.empty() && error == std::errc{} && end == part.data() + part.size() &&
               value >= 0 && value <= 1'000'000'000;
    };
    const std::string_view all(text);
    if (!number(all.substr(0, comma), offset.col) || !number(all.substr(comma + 1), offset.row))
        return std::nullopt;
    return offset;
}

// Sets the option named name from value; an error line when value is wrong.
std::string setOption(ConvertOptions& options, const std::string& name, const std::string& value) {
    if (name == "--area") {
        if (value == "content")
            options.area = ConvertOptions::Area::Content;
        else if (value == "full")
            options.area = ConvertOptions::Area::Full;
        else
            return refused(name, value, "content, full");
    } else if (name == "--import") {
        if (value == "ansi")
            options.import = ImportKind::Ansi;
        else if (value == "irc")
            options.import = ImportKind::Irc;
        else if (value == "auto")
            options.import = ImportKind::Auto;
        else
            return refused(name, value, "ansi, irc, auto");
    } else if (name == "--offset") {
        const auto offset = parseOffset(value);
        if (!offset)
            return refused(name, value, "COL,ROW, two numbers of 0 or more");
        options.offset = *offset;
    } else if (name == "--encoding") {
        if (value == "windows-1252")
            options.encoding = ConvertOptions::Encoding::Windows1252;
        else if (value == "utf-8")
            options.encoding = ConvertOptions::Encoding::Utf8;
        else
            return refused(name, value, "windows-1252, utf-8");
    } else if (name == "--format") {
        if (value == "text")
            options.format = ConvertOptions::Format::Text;
        else if (value == "png")
            options.format = ConvertOptions::Format::Png;
        else
            return refused(name, value, "text, png");
    } else if (name == "--output-dir") {
        if (value.empty())
            return ErrorLine(name, "needs a directory");
        options.outputDir = value;
    }
    return {};
}

// Separates known options from unknown ones before a value is looked for, so a mistyped name is
// reported as unknown and not as lacking a value.
bool takesValue(const std::string& name) {
    for (const char* option :
         {"--area", "--import", "--offset", "--encoding", "--format", "--output-dir"})
        if (name == option)
            return true;
    return false;
}

// Without options in the result, the caller can tell a failure from a successful parse.
ParsedArguments wrong(std::string line) {
    return {std::nullopt, std::move(line) + "\nsee vellaro-convert --help"};
}

} // namespace

ParsedArguments ParseConvertArguments(const std::vector<std::string>& args) {
    ConvertOptions options;
    std::vector<std::string> files;
    bool offsetGiven = false;
    bool formatGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Returns at once, so later arguments are not checked, though an error before it has
        // already been returned. After an option that waits for its value, "--help" is taken as
        // that value and does not get here.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return {options, {}};
        }
        if (arg == "--version") {
            options.version = true;
            return {options, {}};
        }
        if (arg == "--") {
            // Everything after "--" is a file name, even with a leading dash; the + 1 skips the
            // "--" itself.
            files.insert(files.end(), args.begin() + std::ptrdiff_t(i) + 1, args.end());
            break;
        }
        // A lone "-" is shorter than two characters and so counts as a file name, which is how
        // standard input and output are given.
        if (arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        // Only the first "=" splits, so "--output-dir=a=b" gives the value "a=b". Without one,
        // equals is npos and substr returns the whole argument as the name.
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (!takesValue(name))
            return wrong(ErrorLine(name, "unknown option"));
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (++i < args.size()) {
            value = args[i];
        } else {
            return wrong(ErrorLine(name, "needs a value"));
        }
        if (std::string error = setOption(options, name, value); !error.empty())
            return wrong(std::move(error));
        // Recorded apart from the options, because a value equal to the default, such as "--format
        // text", would leave no trace in them.
        offsetGiven = offsetGiven || name == "--offset";
        formatGiven = formatGiven || name == "--format";
    }
    // Tested after the loop, so that --offset may come before --import.
    if (offsetGiven && !options.import)
        return wrong(ErrorLine("--offset", "applies only with --import"));
    // A batch takes all the file names as inputs and returns here, so the checks below concern
    // only a single conversion.
    if (options.batch()) {
        if (files.empty())
            return wrong(ErrorLine("--output-dir", "needs at least one INPUT"));
        options.inputs = std::move(files);
        return {options, {}};
    }
    if (formatGiven)
        return wrong(ErrorLine("--format", "applies only with --output-dir; a single "
                                           "OUTPUT is a PNG image when it ends in .png"));
    // Exactly two names are needed, as their position alone tells input from output; the message
    // depends on whether there are too few or too many.
    if (files.size() != 2)
        return wrong(ErrorLine("arguments", files.size() < 2 ? "needs INPUT and OUTPUT"
                                                             : "takes one INPUT and one OUTPUT "
                                                               "(or --output-dir DIR INPUT...)"));
    options.input = files[0];
    options.output = files[1];
    return {options, {}};
}

} // namespace vellaro
