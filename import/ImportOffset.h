#pragma once

#include <cstdint>

namespace vellaro {

// Where the picture's 80 x 50 window starts in a larger source picture.
struct ImportOffset {
    std::int64_t col = 0;
    std::int64_t row = 0;
};

} // namespace vellaro
