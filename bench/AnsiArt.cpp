/*
 * Builds pseudo-random rows from a seeded generator, so within one build the same size and seed
 * give the same bytes.
 */
#include "AnsiArt.h"

#include <random>

namespace vellaro::bench {

std::string MakeAnsiArt(std::size_t size, unsigned seed) {
    // Full, lower and upper half blocks, the three shades, a space.
    static constexpr char Blocks[] = "\xdb\xdc\xdf\xb0\xb1\xb2 ";
    std::mt19937 random(seed);
    std::string art;
    while (art.size() < size) {
        for (int col = 0; col < 80; ++col) {
            if (random() % 6 == 0)
                art += "\x1b[" + std::string(random() % 2 ? "1;" : "0;") +
                       std::to_string(30 + random() % 8) + ";" + std::to_string(40 + random() % 8) +
                       "m";
            // sizeof Blocks - 1 is 7, which keeps the terminating NUL out of the draw.
            art += random() % 5 == 0 ? char('A' + random() % 26)
                                     : Blocks[random() % (sizeof Blocks - 1)];
        }
        art += "\r\n";
    }
    // Whole rows overshoot size, so the cut may fall inside a row.
    art.resize(size);
    return art;
}

} // namespace vellaro::bench
