#pragma once

#include <stdexcept>
#include <string>

namespace vellaro {

// The run-time's input/output error: raised where file input or output fails
// in a way the program does not check for, and shown by the application's
// default handler. It carries the text the user sees.
class IoError : public std::runtime_error {
public:
    explicit IoError(const std::string& message, int error = 0)
        : std::runtime_error(message), error_(error) {}

    // The system's own text for an errno value ("No such file or directory").
    static IoError fromErrno(int error);

    // The errno value the error came from, or 0 when it came from none.
    int error() const { return error_; }

private:
    int error_;
};

} // namespace vellaro
