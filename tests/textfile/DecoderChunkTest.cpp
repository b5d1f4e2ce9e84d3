// The decoder takes whole colour codes and runs of text at once when their
// bytes are at hand in one chunk, and byte by byte otherwise: the cells must
// depend neither on which nor on whether the placer takes runs.

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "textfile/ColorTextDecoder.h"

using namespace vellaro;

namespace {

// Hands out the bytes in chunks of at most size bytes.
class SplitSource {
public:
    SplitSource(const std::string& bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    std::span<const std::uint8_t> nextChunk() {
        const std::size_t count = std::min(size_, bytes_.size() - pos_);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes_.data()) + pos_;
        pos_ += count;
        return {data, count};
    }

private:
    const std::string& bytes_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

using Cells = std::vector<std::tuple<std::int64_t, std::int64_t, int, int, int>>;

// Records cells, one at a time or, through run(), a run of text at once.
struct RunRecorder {
    Cells& cells;
    void operator()(std::int64_t col, std::int64_t row, TextColors colors, std::uint8_t ch) const {
        cells.emplace_back(col, row, colors.Fore, colors.Back, ch);
    }
    void run(std::int64_t col, std::int64_t row, TextColors colors,
             std::span<const std::uint8_t> text) const {
        for (const std::uint8_t ch : text)
            (*this)(col++, row, colors, ch);
    }
};

Cells decode(const std::string& bytes, bool ansi, std::size_t chunkSize, bool runs) {
    Cells cells;
    SplitSource in(bytes, chunkSize);
    const RunRecorder recorder{cells};
    if (runs)
        DecodeColorText(in, ansi, recorder);
    else
        DecodeColorText(in, ansi,
                        [&](std::int64_t col, std::int64_t row, TextColors colors,
                            std::uint8_t ch) { recorder(col, row, colors, ch); });
    return cells;
}

TEST(DecoderChunks, CellsDoNotDependOnChunks) {
    const std::string C = "\x03";
    const std::vector<std::string> codes = {
        C,          C + "4",     C + "12",     C + "123",         C + "4,",     C + "4,5",
        C + "04,1", C + "04,12", C + "4,123",  C + "12,34",       C + "12,345", C + "1,2,3",
        C + "12,",  C + "1,",    C + "12,3,4", C + "9" + C + "8",
    };
    const std::vector<std::string> after = {"x",  "7", ",",    ",5",   "\n",
                                            "\r", C,   "\x1b", "\xe9", std::string(1, '\0')};
    for (const bool ansi : {false, true})
        for (const std::string& code : codes)
            for (const std::string& next : after) {
                // Text before, so the code does not start the line, and after,
                // so that the bytes past the code are at hand in one chunk.
                const std::string bytes = "ab" + code + next + "yz" + code + "Q, 12";
                const Cells whole = decode(bytes, ansi, bytes.size(), false);
                ASSERT_FALSE(whole.empty());
                for (const bool runs : {false, true})
                    for (std::size_t size = 1; size <= bytes.size(); ++size)
                        EXPECT_EQ(decode(bytes, ansi, size, runs), whole)
                            << "ansi " << ansi << ", runs " << runs << ", chunks of " << size
                            << ", code " << testing::PrintToString(code + next);
            }
}

} // namespace
