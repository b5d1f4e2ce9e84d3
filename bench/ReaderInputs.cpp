#include "ReaderInputs.h"

namespace vellaro::bench {

namespace {

// The code that sets colours: IRC fore and back numbers, or an ANSI
// sequence for the same pair.
std::string colourCode(bool ansi, int fore, int back) {
    if (ansi)
        return "\x1b[1;" + std::to_string(30 + fore % 8) + ";" + std::to_string(40 + back % 8) +
               "m";
    char text[8];
    text[0] = 3;
    text[1] = char('0' + fore / 10);
    text[2] = char('0' + fore % 10);
    text[3] = ',';
    text[4] = char('0' + back / 10);
    text[5] = char('0' + back % 10);
    return std::string(text, 6);
}

// One line of cells, with a code before every codeEvery-th character.
std::string makeLine(bool ansi, std::size_t cells, std::size_t codeEvery, int seed) {
    std::string line;
    for (std::size_t cell = 0; cell < cells; ++cell) {
        if (cell % codeEvery == 0) {
            const int step = seed + static_cast<int>(cell / codeEvery);
            line += colourCode(ansi, step % 16, (step * 7 + 3) % 16);
        }
        line += char('A' + (seed + cell) % 26);
    }
    return line + "\r\n";
}

} // namespace

std::vector<std::uint8_t> MakeReaderInput(InputShape shape, bool ansi, std::size_t size) {
    std::size_t cells = 80;
    std::size_t codeEvery = 1;
    if (shape == InputShape::SparseCodes)
        codeEvery = 20;
    if (shape == InputShape::LongLines) {
        cells = 1 << 20;
        codeEvery = 20;
    }
    // A few different lines repeated, so colours vary from line to line.
    std::vector<std::string> lines;
    for (int seed = 0; seed < 7; ++seed)
        lines.push_back(makeLine(ansi, cells, codeEvery, seed));

    std::vector<std::uint8_t> bytes;
    bytes.reserve(size);
    for (std::size_t index = 0; bytes.size() < size; ++index) {
        const std::string& line = lines[index % lines.size()];
        const std::size_t take = std::min(line.size(), size - bytes.size());
        bytes.insert(bytes.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(take));
    }
    return bytes;
}

std::string ShapeName(InputShape shape) {
    switch (shape) {
    case InputShape::DenseCodes:
        return "dense codes";
    case InputShape::SparseCodes:
        return "sparse codes";
    case InputShape::LongLines:
        break;
    }
    return "long lines";
}

} // namespace vellaro::bench
