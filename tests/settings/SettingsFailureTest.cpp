#include "platform/IoError.h"
#include "settings/Settings.h"

#include "SettingsFixture.h"
#include "support/Unprivileged.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace {

const std::string OldContent =
    "; keep me\n[Vellaro Setup]\nGrid=1\n[Other]\nk=" + std::string(300, 'z') + "\n";

// What a child reports back.
enum : int { RaisedRightError = 0, NoError = 1, WrongError = 2, WrongSettings = 3 };

class SettingsFailure : public InStartDir {
protected:
    // The save's outcome, as one of the values above.
    static int save(const std::string& expectedMessage) {
        try {
            SaveSettings();
            return NoError;
        } catch (const IoError& error) {
            return error.what() == expectedMessage ? RaisedRightError : WrongError;
        }
    }

    std::vector<std::string> entries(const std::string& directory) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const std::string message = "Unable to write to " + iniPath();
};

TEST_F(SettingsFailure, ReadOnlyDirectoryAndFileRaiseAndKeepTheFile) {
    WriteFileBytes(iniPath(), OldContent);
    LoadSettings();
    Grid = false;
    ASSERT_EQ(::chmod(iniPath().c_str(), 0444), 0);
    ASSERT_EQ(::chmod(home.c_str(), 0555), 0);
    EXPECT_EQ(RunUnprivileged([&] { return save(message); }), RaisedRightError);
    EXPECT_EQ(ReadFileBytes(iniPath()), OldContent);
    EXPECT_EQ(entries(home), std::vector<std::string>{"VELLRO.INI"});
}

TEST_F(SettingsFailure, ReadOnlyDirectoryWithoutFileRaises) {
    LoadSettings();
    ASSERT_EQ(::chmod(home.c_str(), 0555), 0);
    EXPECT_EQ(RunUnprivileged([&] { return save(message); }), RaisedRightError);
    EXPECT_TRUE(entries(home).empty());
}

TEST_F(SettingsFailure, FullDiskRaisesAndKeepsTheFile) {
    WriteFileBytes(iniPath(), OldContent);
    LoadSettings();
    Grid = false;
    EXPECT_EQ(RunWithFileSizeLimit(200, [&] { return save(message); }), RaisedRightError);
    EXPECT_EQ(ReadFileBytes(iniPath()), OldContent);
    EXPECT_EQ(entries(home), std::vector<std::string>{"VELLRO.INI"});
}

// A file that cannot be read gives the defaults, and a save must not replace
// it with our keys alone: that would lose whatever else it holds.
TEST_F(SettingsFailure, UnreadableFileGivesDefaultsAndIsNotReplaced) {
    WriteFileBytes(iniPath(), OldContent);
    ASSERT_EQ(::chmod(iniPath().c_str(), 0222), 0);
    EXPECT_EQ(RunUnprivileged([&] {
                  Grid = true;
                  LoadSettings();
                  if (Grid || !AlertOW || !SmartSel || Delay != "1000")
                      return int(WrongSettings);
                  return save(message);
              }),
              RaisedRightError);
    ::chmod(iniPath().c_str(), 0644);
    EXPECT_EQ(ReadFileBytes(iniPath()), OldContent);
}

// Without a start directory the file has no place: it must never land in "/".
TEST_F(SettingsFailure, RemovedStartDirectoryRaises) {
    fs::create_directory("gone");
    fs::current_path("gone");
    ASSERT_EQ(::rmdir((home + "/gone").c_str()), 0);
    EXPECT_EQ(RunUnprivileged([] {
                  StartDir.clear();
                  try {
                      LoadSettings();
                      return int(NoError);
                  } catch (const IoError&) {
                  }
                  if (!StartDir.empty())
                      return int(WrongSettings);
                  return save("Unable to write to VELLRO.INI");
              }),
              RaisedRightError);
}

} // namespace
