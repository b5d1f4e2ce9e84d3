/*
 * Joins program name, subject and event into one error line.
 */
#include "ConvertError.h"

namespace vellaro {

std::string ErrorLine(const std::string& what, const std::string& happened) {
    return "vellaro-convert: " + what + ": " + happened;
}

} // namespace vellaro
