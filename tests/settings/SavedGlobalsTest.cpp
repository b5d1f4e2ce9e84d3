#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SettingsFixture.h"
#include "settings/Settings.h"
#include "support/Restoring.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// The "key=value" lines of a settings file, in order.
KeyValues keyValues(const std::string& text) {
    KeyValues lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            lines.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return lines;
}

// Every value turned into another one that loads as itself: a switch flipped,
// a text lengthened.
std::string changed(const KeyValues& lines) {
    std::string text = "[Vellaro Setup]\n";
    for (const auto& [key, value] : lines)
        text += key + "=" + (value == "0" ? "1" : value == "1" ? "0" : value + "x") + "\n";
    return text;
}

class SavedGlobalsTest : public InStartDir {};

// The settings are found through the file SaveSettings writes, not through a
// list of our own, so that a setting added to the file but not to
// SavedGlobals makes this fail.
TEST_F(SavedGlobalsTest, PutsBackEverySettingTheFileHolds) {
    LoadSettings();
    SaveSettings();
    const std::string before = ReadFileBytes(iniPath());
    const KeyValues original = keyValues(before);
    ASSERT_FALSE(original.empty());

    {
        const SavedGlobals globals;
        WriteFileBytes(iniPath(), changed(original));
        LoadSettings();
        SaveSettings();
        const KeyValues during = keyValues(ReadFileBytes(iniPath()));
        ASSERT_EQ(during.size(), original.size());
        for (std::size_t i = 0; i < during.size(); ++i)
            EXPECT_NE(during[i].second, original[i].second) << during[i].first << " did not change";
    }

    SaveSettings();
    EXPECT_EQ(ReadFileBytes(iniPath()), before);
}

} // namespace
