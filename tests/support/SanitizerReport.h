#pragma once

#include <string_view>

namespace vellaro::test {

// Whether a child process's output holds a report of AddressSanitizer,
// UndefinedBehaviorSanitizer or LeakSanitizer. A child that a test ends
// itself, or whose failure looks like a refusal, could otherwise hide one.
inline bool HoldsSanitizerReport(std::string_view output) {
    for (const std::string_view summary :
         {"SUMMARY: AddressSanitizer", "SUMMARY: UndefinedBehaviorSanitizer",
          "SUMMARY: LeakSanitizer"})
        if (output.find(summary) != std::string_view::npos)
            return true;
    return false;
}

} // namespace vellaro::test
