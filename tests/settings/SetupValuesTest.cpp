/*
 * Checks how the values of the setup dialog become settings: NormalizedInitialDir on its own for
 * the directory text, then ApplySetup and CurrentSetup as a pair that writes the globals and reads
 * them back. The capacities of the settings, 1023 bytes for InitialDir and 30 for DDEServ, shape
 * many of the expected results.
 */
#include "settings/SetupValues.h"

#include <gtest/gtest.h>

#include "settings/Settings.h"

using namespace vellaro;

namespace {

struct DirectoryCase {
    const char* name;
    std::string typed;
    std::string stored;
};

// Prints the name alone, as some of the texts run to over a thousand characters.
void PrintTo(const DirectoryCase& c, std::ostream* out) {
    *out << c.name;
}

class NormalizedInitialDirTest : public testing::TestWithParam<DirectoryCase> {};

TEST_P(NormalizedInitialDirTest, EndsInOneSlash) {
    EXPECT_EQ(NormalizedInitialDir(GetParam().typed), GetParam().stored);
}

// Exactly as long as InitialDir can hold.
const std::string full(1023, 'd');

// The text is cut to 1023 bytes before its end is looked at. In CutToSlashes, 1021 letters and
// "//x" make 1024 bytes; the cut takes the "x", and the two slashes left become one, giving 1022.
// OneShort has room for just the added "/".
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizedInitialDirTest,
    testing::Values(DirectoryCase{"NoSlash", "/home/ann/pics", "/home/ann/pics/"},
                    DirectoryCase{"OneSlash", "/home/ann/pics/", "/home/ann/pics/"},
                    DirectoryCase{"TwoSlashes", "/home/ann/pics//", "/home/ann/pics/"},
                    DirectoryCase{"ThreeSlashes", "/home/ann/pics///", "/home/ann/pics/"},
                    DirectoryCase{"Root", "/", "/"}, DirectoryCase{"DoubledRoot", "//", "/"},
                    DirectoryCase{"Relative", "pics", "pics/"},
                    // Refused before it gets here; it would name the root.
                    DirectoryCase{"Empty", "", "/"},
                    // No room for the "/": the text stays as cut.
                    DirectoryCase{"Full", full, full},
                    DirectoryCase{"Longer", full + "/extra", full},
                    DirectoryCase{"OneShort", std::string(1022, 'd'), std::string(1022, 'd') + "/"},
                    // Cut first, then the doubled end is dropped.
                    DirectoryCase{"CutToSlashes", std::string(1021, 'd') + "//x",
                                  std::string(1021, 'd') + "/"}),
    [](const testing::TestParamInfo<DirectoryCase>& info) { return std::string(info.param.name); });

// ApplySetup normalizes the directory and the 40-byte service name is cut to 30, so CurrentSetup
// returns the stored values, not the ones handed in.
TEST(SetupValues, ApplyStoresWhatTheDialogHandsBack) {
    SetupValues values{"/tmp//", std::string(40, 's'), true, false, false};
    ApplySetup(values);
    EXPECT_EQ(InitialDir, "/tmp/");
    EXPECT_EQ(DDEServ, std::string(30, 's'));
    EXPECT_TRUE(Grid);
    EXPECT_FALSE(AlertOW);
    EXPECT_FALSE(SmartSel);
    EXPECT_EQ(CurrentSetup(), (SetupValues{"/tmp/", std::string(30, 's'), true, false, false}));

    // An empty service name is a value like any other.
    values.DDEServ.clear();
    ApplySetup(values);
    EXPECT_EQ(DDEServ, "");
}

} // namespace
