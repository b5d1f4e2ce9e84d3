/*
 * Checks DdeBusName against a table of service names, then at the length limit and for names that
 * must not collide. Letters are lowered, other characters become "_" and two hex digits, and names
 * with spaces, controls or bytes above ASCII get no bus name.
 */
#include "dde/DdeBusName.h"

#include <gtest/gtest.h>
#include <string>

using namespace vellaro;

namespace {

TEST(DdeBusName, Names) {
    struct Case {
        std::string service;
        const char* busName; // nullptr: no bus name
    };
    // The prefix "org.vellaro.dde." takes 16 characters, so 240 letters make 256, one too many.
    // The name with a zero inside needs its explicit length, or the string would end at "m".
    const Case cases[] = {
        {"mIRC", "org.vellaro.dde.mirc"},
        {"MIRC", "org.vellaro.dde.mirc"},
        {"my-irc2", "org.vellaro.dde.my-irc2"},
        // elements of a well-known name must not begin with a digit
        {"2irc", "org.vellaro.dde._32irc"},
        {"a.b_c!", "org.vellaro.dde.a_2eb_5fc_21"},
        {"~", "org.vellaro.dde._7e"},
        {"", nullptr},
        {"m IRC", nullptr},
        {" mIRC", nullptr},
        {"mIRC\t", nullptr},
        {std::string("m\0IRC", 5), nullptr},
        {"caf\xe9", nullptr},
        {"m\x7f", nullptr},
        {std::string(240, 'a'), nullptr},
    };
    for (const Case& c : cases) {
        const auto name = DdeBusName(c.service);
        if (c.busName) {
            // Stops the test on a missing name, since the next line dereferences it.
            ASSERT_TRUE(name.has_value()) << c.service;
            EXPECT_EQ(*name, c.busName) << c.service;
        } else {
            EXPECT_FALSE(name.has_value()) << c.service;
        }
    }
    // The longest name D-Bus allows.
    EXPECT_EQ(DdeBusName(std::string(255 - 16, 'a'))->size(), 255u);
}

TEST(DdeBusName, EscapingKeepsNamesApart) {
    // This holds because "_" is escaped as well: "a_2e" becomes "a_5f2e", while "a." becomes
    // "a_2e".
    EXPECT_NE(DdeBusName("a_2e"), DdeBusName("a."));
    EXPECT_NE(DdeBusName("a.b"), DdeBusName("a_b"));
}

} // namespace
