#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vellaro::test {

// A decoder source that hands out its bytes one at a time and counts them, so
// that a test sees how far a decoder read: with chunks of one byte it can
// take no more than it asks for.
class CountingSource {
public:
    explicit CountingSource(std::string_view bytes) : bytes_(bytes) {}
    std::span<const std::uint8_t> nextChunk() {
        if (handed_ == bytes_.size())
            return {};
        return {reinterpret_cast<const std::uint8_t*>(bytes_.data()) + handed_++, 1};
    }
    std::size_t handed() const { return handed_; }

private:
    std::string_view bytes_;
    std::size_t handed_ = 0;
};

} // namespace vellaro::test
