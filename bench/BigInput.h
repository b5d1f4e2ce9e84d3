#pragma once

#include <string>

namespace vellaro::bench {

// Files for the cases that load a large picture file, side by side in a
// directory of their own: 1 GiB of IRC colour text in lines of 80 cells with
// a code before every cell, and its first 50 lines, an 80 x 50 picture's
// worth. Made on first use (a second or so) and removed when the process
// ends; never committed.
struct BigInputFiles {
    std::string directory;
    std::string large;   // "large.txt", 1 GiB
    std::string picture; // "picture.txt", 50 lines
};

const BigInputFiles& BigInput();

} // namespace vellaro::bench
