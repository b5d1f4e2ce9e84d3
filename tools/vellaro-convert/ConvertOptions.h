#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import/ImportKind.h"
#include "import/ImportOffset.h"

namespace vellaro {

struct ConvertOptions {
    enum class Area { Content, Full };
    enum class Encoding { Windows1252, Utf8 };
    enum class Format { Text, Png };
    Area area = Area::Content;
    std::optional<ImportKind> import; // nothing: read as the editor reads
    ImportOffset offset;
    Encoding encoding = Encoding::Windows1252;
    Format format = Format::Text; // for a batch
    // A batch writes each of inputs into outputDir; a single run writes input
    // to output.
    std::string outputDir;
    std::vector<std::string> inputs;
    std::string input;  // "-": standard input
    std::string output; // "-": standard output
    bool help = false;
    bool version = false;

    bool batch() const { return !outputDir.empty(); }
};

// The options of a command line (without the program name), or the error
// that makes it wrong: the lines to show, the last "see vellaro-convert
// --help".
struct ParsedArguments {
    std::optional<ConvertOptions> options;
    std::string error;
};
ParsedArguments ParseConvertArguments(const std::vector<std::string>& args);

extern const char* const ConvertUsage;

} // namespace vellaro
