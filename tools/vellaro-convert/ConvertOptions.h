#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vellaro {

struct ConvertOptions {
    enum class Area { Content, Full };
    Area area = Area::Content;
    std::string input;  // "-": standard input
    std::string output; // "-": standard output
    bool help = false;
    bool version = false;
};

// The options of a command line (without the program name); nothing when the
// arguments are wrong.
std::optional<ConvertOptions> ParseConvertArguments(const std::vector<std::string>& args);

extern const char* const ConvertUsage;

} // namespace vellaro
