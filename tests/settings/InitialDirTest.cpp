/*
 * Checks which calls ApplyInitialDir makes on a file browser for a given InitialDir, and in what
 * order. RecordingBrowser logs each call as a line of text, and the tests compare the whole log,
 * so a call too many fails just as a missing one does. Each test runs in a fresh start directory,
 * where relative names such as "pics" meet the entries made there beforehand.
 */
#include "settings/InitialDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "platform/IoError.h"
#include "settings/Settings.h"

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace {

// Records what it is asked to do; like the real browser it can refuse every
// drive letter.
class RecordingBrowser : public FileBrowser {
public:
    void selectDrive(char drive) override {
        // Logged before the throw, so a refused drive still appears in calls.
        calls.push_back(std::string("drive ") + drive);
        if (refuseDrives)
            throw IoError("No such device");
    }
    void showDirectory(const std::string& directory) override {
        calls.push_back("show " + directory);
    }

    bool refuseDrives = false;
    std::vector<std::string> calls;
};

struct InitialDirCase {
    const char* initialDir;
    std::vector<std::string> calls;
};

// Prints the value in quotes, so that the empty InitialDir can still be seen in a failure message.
void PrintTo(const InitialDirCase& c, std::ostream* out) {
    *out << testing::PrintToString(std::string(c.initialDir));
}

class InitialDirBrowser : public InStartDir {};

class ApplyInitialDirTest : public InStartDir, public testing::WithParamInterface<InitialDirCase> {
protected:
    ApplyInitialDirTest() {
        fs::create_directories("pics");
        fs::create_directories("D:/PICS"); // a directory here that looks like a drive path
        WriteFileBytes("file", "");
    }
};

TEST_P(ApplyInitialDirTest, DrivesTheBrowser) {
    InitialDir = GetParam().initialDir;
    RecordingBrowser browser;
    ApplyInitialDir(browser);
    EXPECT_EQ(browser.calls, GetParam().calls) << GetParam().initialDir;
}

// The drive is selected first and the directory shown only if it exists: "D:/PICS" gives both
// calls, "q:/nowhere" the drive alone. The letter is passed on in the case it was typed. A plain
// file or a missing name gives no call.
INSTANTIATE_TEST_SUITE_P(Cases, ApplyInitialDirTest,
                         testing::Values(InitialDirCase{"pics", {"show pics"}},
                                         InitialDirCase{"D:/PICS", {"drive D", "show D:/PICS"}},
                                         InitialDirCase{"q:/nowhere", {"drive q"}},
                                         InitialDirCase{"Q:", {"drive Q"}},
                                         InitialDirCase{"nowhere", {}}, InitialDirCase{"file", {}},
                                         InitialDirCase{"", {}}, InitialDirCase{":pics", {}},
                                         InitialDirCase{"pi:cs", {}},
                                         InitialDirCase{"/", {"show /"}}));

TEST_F(InitialDirBrowser, ShowsTheFullPath) {
    fs::create_directories("deep/er");
    InitialDir = home + "/deep/er";
    RecordingBrowser browser;
    ApplyInitialDir(browser);
    EXPECT_EQ(browser.calls, std::vector<std::string>{"show " + home + "/deep/er"});
}

TEST_F(InitialDirBrowser, StopsAtARefusedDrive) {
    // The directory exists, so only the refusal can account for the missing "show".
    fs::create_directories("Q:/PICS");
    InitialDir = "Q:/PICS/";
    RecordingBrowser browser;
    browser.refuseDrives = true;
    EXPECT_THROW(ApplyInitialDir(browser), IoError);
    EXPECT_EQ(browser.calls, std::vector<std::string>{"drive Q"});
}

} // namespace
