#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellaro {

// Text of at most Capacity characters: a longer value is cut to its first
// Capacity characters wherever it comes from.
template <std::size_t Capacity> class BoundedText {
public:
    static constexpr std::size_t capacity = Capacity;

    BoundedText() = default;
    BoundedText(std::string_view text) { assign(text); }
    BoundedText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }
    bool empty() const { return text_.empty(); }
    std::size_t size() const { return text_.size(); }

    friend bool operator==(const BoundedText&, const BoundedText&) = default;
    friend bool operator==(const BoundedText& a, std::string_view b) { return a.text_ == b; }

private:
    void assign(std::string_view text) { text_.assign(text.substr(0, Capacity)); }

    std::string text_;
};

} // namespace vellaro
