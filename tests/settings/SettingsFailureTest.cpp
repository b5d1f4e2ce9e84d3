#include "settings/Settings.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "SettingsFixture.h"
#include "platform/IoError.h"
#include "support/KillPartWay.h"
#include "support/Unprivileged.h"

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
    EXPECT_EQ(EntriesOf(home), std::vector<std::string>{"VELLRO.INI"});
}

TEST_F(SettingsFailure, ReadOnlyDirectoryWithoutFileRaises) {
    LoadSettings();
    ASSERT_EQ(::chmod(home.c_str(), 0555), 0);
    EXPECT_EQ(RunUnprivileged([&] { return save(message); }), RaisedRightError);
    EXPECT_TRUE(EntriesOf(home).empty());
}

// The disk fills at any point of the save: the file keeps its old content
// whole, and no part of the new one is left about.
TEST_F(SettingsFailure, FullDiskRaisesAndKeepsTheFile) {
    WriteFileBytes(iniPath(), OldContent);
    LoadSettings();
    Grid = false;
    SaveSettings();
    const std::string saved = ReadFileBytes(iniPath());
    ASSERT_NE(saved, OldContent);

    for (const long limit : PartWayLimits(saved.size())) {
        WriteFileBytes(iniPath(), OldContent);
        EXPECT_EQ(RunWithFileSizeLimit(limit, [&] { return save(message); }), RaisedRightError)
            << limit;
        EXPECT_EQ(ReadFileBytes(iniPath()), OldContent) << limit;
        EXPECT_EQ(EntriesOf(home), std::vector<std::string>{"VELLRO.INI"}) << limit;
    }
    // Room enough for it, the same save goes through.
    WriteFileBytes(iniPath(), OldContent);
    EXPECT_EQ(RunWithFileSizeLimit(long(saved.size()), [&] { return save(message); }), NoError);
    EXPECT_EQ(ReadFileBytes(iniPath()), saved);
}

// Killed at any moment of a save, the file holds the settings before it or
// after it, never a mix. Saves alternate between two sets of settings.
TEST_F(SettingsFailure, KilledSaveLeavesOldOrNew) {
    const auto chooseSettings = [](bool first) {
        InitialDir = first ? "/pictures/first" : "/elsewhere/second/set";
        Grid = first;
        AlertOW = !first;
        Delay = first ? "250" : "1000";
        DDEServ = first ? "mIRC" : "another service";
        SmartSel = !first;
    };
    WriteFileBytes(iniPath(), OldContent);
    LoadSettings();
    chooseSettings(false);
    SaveSettings();
    const std::string second = ReadFileBytes(iniPath());
    chooseSettings(true);
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i)
        SaveSettings();
    const auto saveMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - started)
                                .count() /
                            10;
    const std::string first = ReadFileBytes(iniPath());
    ASSERT_NE(first, second);

    std::mt19937 random(7);
    int sawFirst = 0, sawSecond = 0;
    for (int round = 0; round < 200; ++round) {
        WriteFileBytes(iniPath(), first);
        int saves = 0;
        KillPartWay(
            [&] {
                chooseSettings(saves++ % 2 == 1);
                SaveSettings();
            },
            long(random() % std::uint64_t(4 * saveMicros + 1000)));
        const std::string now = ReadFileBytes(iniPath());
        ASSERT_TRUE(now == first || now == second) << "round " << round << ": " << now;
        (now == first ? sawFirst : sawSecond)++;
    }
    // Both occurred, so the kills did land during saves.
    EXPECT_GT(sawFirst, 0);
    EXPECT_GT(sawSecond, 0);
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

// A settings file that is no settings file (a link to a device, a pipe, a
// file of several MiB) gives the defaults at once, and is left as it is at
// the save, which reports that it cannot write the file.
TEST_F(SettingsFailure, FileThatIsNoSettingsFileGivesDefaultsAndStays) {
    const std::string huge = "[Vellaro Setup]\nGrid=1\n" + std::string(2 << 20, ';');
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<bool()> stayed;
    };
    const Case cases[] = {
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", iniPath()); },
         [&] { return fs::read_symlink(iniPath()) == "/dev/zero"; }},
        {"a FIFO", [&] { ::mkfifo(iniPath().c_str(), 0666); },
         [&] { return fs::is_fifo(iniPath()); }},
        {"a file of 2 MiB", [&] { WriteFileBytes(iniPath(), huge); },
         [&] { return ReadFileBytes(iniPath()) == huge; }},
    };
    for (const Case& c : cases) {
        c.make();
        Grid = true;
        LoadSettings();
        EXPECT_FALSE(Grid) << c.what;
        EXPECT_EQ(Delay, "1000") << c.what;
        EXPECT_EQ(save(message), RaisedRightError) << c.what;
        EXPECT_TRUE(c.stayed()) << c.what;
        EXPECT_EQ(EntriesOf(home), std::vector<std::string>{"VELLRO.INI"}) << c.what;
        fs::remove(iniPath());
    }
}

// On Linux a directory name may hold a line break. Started there, the start
// directory is no value for InitialDir: the key keeps what the file had (or
// stays out of it), every other key is saved, and the name makes no keys or
// sections of its own.
TEST_F(SettingsFailure, ValueWithALineBreakIsNotWritten) {
    const std::string odd = home + "/a\nSmartSel=0\n[Other";
    fs::create_directory(odd);
    fs::current_path(odd);
    for (const std::string& before :
         {std::string(), std::string("[Vellaro Setup]\nInitialDir=/kept\n")}) {
        if (!before.empty())
            WriteFileBytes(odd + "/VELLRO.INI", before);
        LoadSettings();
        InitialDir = StartDir;
        Delay = "250";
        SaveSettings();
        const std::string kept = before.empty() ? "" : "InitialDir=/kept\n";
        EXPECT_EQ(ReadFileBytes(odd + "/VELLRO.INI"),
                  "[Vellaro Setup]\n" + kept +
                      "Grid=0\nAlertOW=1\nDelay=250\nDDEServ=mIRC\nSmartSel=1\n");
        fs::remove(odd + "/VELLRO.INI");
    }
    fs::current_path(home);
}

} // namespace
