/*
 * Writes settings files, runs LoadSettings and SaveSettings over them, and compares the global
 * settings and the exact bytes of the file. The settings are globals that outlive a single test,
 * so the tests call LoadSettings before they rely on a default. Loading also fixes StartDir, which
 * decides where the file is read and later saved, so it has to come before the save. The fixture
 * gives each test an empty start directory.
 */
#include "settings/Settings.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "SettingsFixture.h"

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace {

const std::string Header = "[Vellaro Setup]\n";

class Settings : public InStartDir {};

TEST_F(Settings, WithoutFileDefaultsAreReadAndWritten) {
    // Set to something other than the defaults, so the checks below pass only if LoadSettings
    // really assigns them.
    Grid = true;
    Delay = "5";
    LoadSettings();
    EXPECT_EQ(StartDir, home);
    EXPECT_EQ(SettingsFileName(), iniPath());
    EXPECT_EQ(InitialDir, home);
    EXPECT_FALSE(Grid);
    EXPECT_TRUE(AlertOW);
    EXPECT_EQ(Delay, "1000");
    EXPECT_EQ(DDEServ, "mIRC");
    EXPECT_TRUE(SmartSel);
    // Loading alone creates no file; only the save does.
    EXPECT_FALSE(fs::exists(iniPath()));

    SaveSettings();
    // In a new file the keys come in this fixed order, and InitialDir defaults to the start
    // directory.
    EXPECT_EQ(ReadFileBytes(iniPath()), Header + "InitialDir=" + home +
                                            "\nGrid=0\nAlertOW=1\nDelay=1000\nDDEServ=mIRC\n"
                                            "SmartSel=1\n");
}

TEST_F(Settings, SaveThenLoadGivesBackEverySetting) {
    LoadSettings();
    // The lone bytes \xe9 and \xff are not valid UTF-8, and the quotes stand inside the value:
    // text must come back byte for byte, without any conversion.
    InitialDir = "/pics/caf\xe9 \"x\"";
    Grid = true;
    AlertOW = false;
    Delay = "250";
    DDEServ = "Other\xff";
    SmartSel = false;
    SaveSettings();

    // Every setting is moved away from its saved value, so that one the load skips shows up below.
    InitialDir = "";
    Grid = false;
    AlertOW = true;
    Delay = "";
    DDEServ = "";
    SmartSel = true;
    LoadSettings();
    EXPECT_EQ(InitialDir, "/pics/caf\xe9 \"x\"");
    EXPECT_TRUE(Grid);
    EXPECT_FALSE(AlertOW);
    EXPECT_EQ(Delay, "250");
    EXPECT_EQ(DDEServ, "Other\xff");
    EXPECT_FALSE(SmartSel);
}

TEST_F(Settings, EmptyTextValuesReadAsEmpty) {
    // A key that is present but empty counts as a value: Delay becomes "", not its default "1000".
    WriteFileBytes(iniPath(), Header + "InitialDir=\nDelay=\nDDEServ=\n");
    LoadSettings();
    EXPECT_EQ(InitialDir, "");
    EXPECT_EQ(Delay, "");
    EXPECT_EQ(DDEServ, "");
}

// One text given to all three switches, with what each must read as. The expectations can differ
// because the defaults do: Grid is off, AlertOW and SmartSel are on.
struct BooleanCase {
    const char* value;
    bool grid;
    bool alertOW;
    bool smartSel;
};

void PrintTo(const BooleanCase& c, std::ostream* out) {
    *out << testing::PrintToString(std::string(c.value));
}

class SettingsBoolean : public InStartDir, public testing::WithParamInterface<BooleanCase> {};

TEST_P(SettingsBoolean, ReadsAsInteger) {
    const BooleanCase& c = GetParam();
    const std::string v = c.value;
    WriteFileBytes(iniPath(), Header + "Grid=" + v + "\nAlertOW=" + v + "\nSmartSel=" + v + "\n");
    LoadSettings();
    EXPECT_EQ(Grid, c.grid) << v;
    EXPECT_EQ(AlertOW, c.alertOW) << v;
    EXPECT_EQ(SmartSel, c.smartSel) << v;
}

// Text that is no integer leaves each switch at its default, so "yes" and "" give false, true,
// true. Any integer but zero is true, as "-7" shows. Quotes around the number are dropped, and
// "$0" is read as a zero, since AlertOW and SmartSel would otherwise stay on.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBoolean,
    testing::Values(BooleanCase{"0x1", true, true, true}, BooleanCase{"yes", false, true, true},
                    BooleanCase{"", false, true, true}, BooleanCase{"0", false, false, false},
                    BooleanCase{"'0'", false, false, false}, BooleanCase{"$0", false, false, false},
                    BooleanCase{"-7", true, true, true}));

// The capacities are 1023 bytes for InitialDir, 10 for Delay and 30 for DDEServ; what goes beyond
// is dropped from the end without an error.
TEST_F(Settings, TextValuesAreCutToTheirCapacity) {
    const std::string fifty = "/" + std::string(49, 'p');
    const std::string longDir = "/" + std::string(1099, 'q');
    const std::string delay = "12345678901234";
    const std::string service(40, 's');
    WriteFileBytes(iniPath(), Header + "InitialDir=" + fifty + "\nDelay=" + delay +
                                  "\nDDEServ=" + service + "\n");
    LoadSettings();
    EXPECT_EQ(InitialDir, fifty);
    EXPECT_EQ(Delay, delay.substr(0, 10));
    EXPECT_EQ(DDEServ, service.substr(0, 30));
    SaveSettings();
    // Keys already in the file keep their places and take the cut values; the missing ones follow
    // in their usual order.
    EXPECT_EQ(ReadFileBytes(iniPath()), Header + "InitialDir=" + fifty +
                                            "\nDelay=1234567890\nDDEServ=" + service.substr(0, 30) +
                                            "\nGrid=0\nAlertOW=1\nSmartSel=1\n");

    WriteFileBytes(iniPath(), Header + "InitialDir=" + longDir + "\n");
    LoadSettings();
    EXPECT_EQ(InitialDir, longDir.substr(0, 1023));
    // The assignment itself cuts the text, 1100 bytes to 1023, before any save or load.
    InitialDir = longDir;
    EXPECT_EQ(InitialDir, longDir.substr(0, 1023));
    SaveSettings();
    LoadSettings();
    EXPECT_EQ(InitialDir, longDir.substr(0, 1023));
}

TEST_F(Settings, SaveKeepsTheRestOfTheFile) {
    // Section and key names match whatever their case, and Grid=7 under [Other] must be neither
    // read nor changed.
    WriteFileBytes(iniPath(), "; Vellaro and friends\r\n"
                              "[Other]\r\n"
                              "Grid=7\r\n"
                              "\r\n"
                              "[vellaro setup]\r\n"
                              "grid = 1\r\n"
                              "Unknown=x\r\n"
                              "SMARTSEL=\"0\"\r\n"
                              "\r\n"
                              "[Last]\r\n"
                              "k=v\r\n");
    LoadSettings();
    EXPECT_TRUE(Grid);
    EXPECT_FALSE(SmartSel);
    Grid = false;
    SaveSettings();
    // Only values are rewritten: "grid = 1" keeps its spelling and spaces and becomes "grid = 0",
    // while the quotes around SMARTSEL's value go. Missing keys are added at the end of the
    // section but ahead of its closing blank line, with the CRLF ends the file already uses.
    EXPECT_EQ(ReadFileBytes(iniPath()), "; Vellaro and friends\r\n"
                                        "[Other]\r\n"
                                        "Grid=7\r\n"
                                        "\r\n"
                                        "[vellaro setup]\r\n"
                                        "grid = 0\r\n"
                                        "Unknown=x\r\n"
                                        "SMARTSEL=0\r\n"
                                        "InitialDir=" +
                                            home +
                                            "\r\n"
                                            "AlertOW=1\r\n"
                                            "Delay=1000\r\n"
                                            "DDEServ=mIRC\r\n"
                                            "\r\n"
                                            "[Last]\r\n"
                                            "k=v\r\n");
}

TEST_F(Settings, StartDirAtTheRoot) {
    // The root already ends in "/", so the file name must not come out as "//VELLRO.INI".
    fs::current_path("/");
    LoadSettings();
    EXPECT_EQ(StartDir, "/");
    EXPECT_EQ(SettingsFileName(), "/VELLRO.INI");
}

// StartDir is taken when the settings are loaded. A later change of the current directory must not
// move the file, so the relative name checked last is looked up in "elsewhere" and must be missing
// there.
TEST_F(Settings, StartDirStaysWhenTheCurrentDirectoryMoves) {
    LoadSettings();
    fs::create_directory("elsewhere");
    fs::current_path("elsewhere");
    SaveSettings();
    EXPECT_EQ(StartDir, home);
    EXPECT_TRUE(fs::exists(iniPath()));
    EXPECT_FALSE(fs::exists("VELLRO.INI"));
}

} // namespace
