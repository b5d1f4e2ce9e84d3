/*
 * Builds an IoError from strerror's text, copied at once because strerror may reuse its buffer.
 */
#include "platform/IoError.h"

#include <cstring>

namespace vellaro {

IoError IoError::fromErrno(int error) {
    return IoError(std::strerror(error), error);
}

} // namespace vellaro
