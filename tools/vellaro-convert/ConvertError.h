#pragma once

#include <stdexcept>
#include <string>

namespace vellaro {

// The converter's one error shape: "vellaro-convert: WHAT: what happened",
// WHAT a file's path or an option's name; without a line ending.
std::string ErrorLine(const std::string& what, const std::string& happened);

// A failure of one conversion, about path (an input or an output).
class ConvertError : public std::runtime_error {
public:
    ConvertError(std::string path, const std::string& happened)
        : std::runtime_error(happened), path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    std::string line() const { return ErrorLine(path_, what()); }

private:
    std::string path_;
};

} // namespace vellaro
