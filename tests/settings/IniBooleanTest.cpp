/*
 * Pins down which texts of an INI value count as a 32-bit integer, and how a boolean follows from
 * that integer or, where there is none, from the fallback.
 */
#include "settings/IniBoolean.h"

#include <gtest/gtest.h>
#include <optional>

using namespace vellaro;

namespace {

struct IntegerCase {
    const char* text;
    // Empty when the text has to be refused as a whole.
    std::optional<std::int32_t> expected;
};

void PrintTo(const IntegerCase& c, std::ostream* out) {
    *out << testing::PrintToString(std::string(c.text));
}

class IniInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(IniInteger, Parses) {
    EXPECT_EQ(ParseIniInteger(GetParam().text), GetParam().expected) << GetParam().text;
}

// Spaces may lead a decimal or "$" number but not "0x", none may trail, and a sign goes with
// decimals only. Hex stops at $7FFFFFFF: $80000000 is refused, not wrapped to a negative. Leading
// zeros do not count as length, so $000000001 is 1. The lowest value is written as a subtraction
// because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniInteger,
    testing::Values(
        IntegerCase{"0", 0}, IntegerCase{"00", 0}, IntegerCase{"1", 1}, IntegerCase{"+5", 5},
        IntegerCase{"-5", -5}, IntegerCase{"   12", 12}, IntegerCase{"0x1", 1},
        IntegerCase{"0X1f", 31}, IntegerCase{"0x0", 0}, IntegerCase{"$fF", 255},
        IntegerCase{" $10", 16}, IntegerCase{"2147483647", 2147483647},
        IntegerCase{"-2147483648", -2147483647 - 1}, IntegerCase{"$7FFFFFFF", 2147483647},
        IntegerCase{"$000000001", 1}, IntegerCase{"2147483648", std::nullopt},
        IntegerCase{"-2147483649", std::nullopt}, IntegerCase{"$80000000", std::nullopt},
        IntegerCase{"0x100000000", std::nullopt}, IntegerCase{"99999999999999999999", std::nullopt},
        IntegerCase{"", std::nullopt}, IntegerCase{" ", std::nullopt},
        IntegerCase{"yes", std::nullopt}, IntegerCase{"0x", std::nullopt},
        IntegerCase{"$", std::nullopt}, IntegerCase{"+", std::nullopt},
        IntegerCase{"-$1", std::nullopt}, IntegerCase{"0x-1", std::nullopt},
        IntegerCase{"1 ", std::nullopt}, IntegerCase{"1.0", std::nullopt},
        IntegerCase{"12a", std::nullopt}, IntegerCase{"a", std::nullopt},
        IntegerCase{" 0x1", std::nullopt}, IntegerCase{"\xb9", std::nullopt}));

TEST(IniBoolean, ZeroIsOffAnyOtherIntegerOnTheRestTheFallback) {
    // For the integers the fallback is the opposite of the expected result, so returning it by
    // mistake would fail.
    EXPECT_FALSE(ParseIniBoolean("0", true));
    EXPECT_TRUE(ParseIniBoolean("-1", false));
    EXPECT_TRUE(ParseIniBoolean("0x1", false));
    EXPECT_TRUE(ParseIniBoolean("", true));
    EXPECT_FALSE(ParseIniBoolean("on", false));
}

} // namespace
