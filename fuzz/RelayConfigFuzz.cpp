// The relay's configuration file on arbitrary bytes, as the file of a path
// that itself needs escaping, and its options read as the command line's.
//
// Every line that is not blank and not a comment gives one argument, in
// order and named by its line, or the file is refused at the first that gives
// none. An argument is "--key" or "--key=value" with a key of no blanks and a
// value that neither starts nor ends with one, and no NUL or LF anywhere.
// Every refusal, of the file or of its options, is bounded and showable on a
// terminal, and names a line of the file when it names one.

#include "relay/RelayConfig.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "FuzzCheck.h"
#include "ShowableText.h"
#include "relay/RelayOptions.h"

using namespace vellaro;

namespace {

constexpr std::string_view Blanks = " \t\r";
// The file's name as a log shows it: "\x1b" in place of the escape.
const std::string Path = "conf.d/r\x1b.conf";
const std::string ShownPath = "conf.d/r\\x1b.conf";
// Far more than a refusal with its few escaped texts takes.
constexpr std::size_t MaxReason = 1024;

// The numbers of the lines that should give an argument: neither blank nor
// a comment.
std::vector<std::size_t> optionLines(std::string_view text) {
    std::vector<std::size_t> numbers;
    for (std::size_t number = 1; !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t first = line.find_first_not_of(Blanks);
        if (first != std::string_view::npos && line[first] != '#' && line[first] != ';')
            numbers.push_back(number);
    }
    return numbers;
}

std::string originOf(std::size_t number) {
    return ShownPath + ':' + std::to_string(number);
}

void checkReason(const std::string& reason) {
    FUZZ_CHECK(!reason.empty() && reason.size() <= MaxReason);
    FUZZ_CHECK(IsShowable(reason));
}

void checkArgument(const RelayArgument& argument) {
    const std::string& text = argument.text;
    FUZZ_CHECK(text.starts_with("--") && text.size() > 2 && text[2] != '-');
    FUZZ_CHECK(text.find('\0') == std::string::npos && text.find('\n') == std::string::npos);
    const std::size_t equals = text.find('=');
    const std::string_view key = std::string_view(text).substr(2, equals - 2);
    FUZZ_CHECK(!key.empty() && key.find_first_of(Blanks) == std::string_view::npos);
    FUZZ_CHECK(key != "config");
    if (equals != std::string::npos) {
        const std::string_view value = std::string_view(text).substr(equals + 1);
        FUZZ_CHECK(!value.empty());
        FUZZ_CHECK(Blanks.find(value.front()) == std::string_view::npos);
        FUZZ_CHECK(Blanks.find(value.back()) == std::string_view::npos);
    }
    FUZZ_CHECK(argument.directory == "conf.d");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::size_t> expected = optionLines(text);

    const auto parsed = ParseRelayConfig(text, Path);
    if (const auto* refusal = std::get_if<Refusal>(&parsed)) {
        checkReason(refusal->reason);
        // At a line that should have given an argument.
        bool named = false;
        for (const std::size_t number : expected)
            named = named || refusal->reason.starts_with(originOf(number) + ": ");
        FUZZ_CHECK(named);
        return 0;
    }
    const auto& arguments = std::get<std::vector<RelayArgument>>(parsed);
    FUZZ_CHECK(arguments.size() == expected.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        checkArgument(arguments[i]);
        FUZZ_CHECK(arguments[i].origin == originOf(expected[i]));
    }

    const auto options = ParseRelayArguments(arguments);
    if (const auto* refusal = std::get_if<Refusal>(&options)) {
        checkReason(refusal->reason);
        if (refusal->reason.starts_with(ShownPath + ':')) {
            bool named = false;
            for (const std::size_t number : expected)
                named = named || refusal->reason.starts_with(originOf(number) + ": ");
            FUZZ_CHECK(named);
        }
    }
    return 0;
}
