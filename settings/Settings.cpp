#include "settings/Settings.h"

#include "platform/IniFile.h"
#include "platform/IoError.h"
#include "settings/IniBoolean.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace vellaro {

std::string StartDir;

BoundedText<1023> InitialDir;
bool Grid = false;
bool AlertOW = true;
BoundedText<10> Delay{"1000"};
BoundedText<30> DDEServ{"mIRC"};
bool SmartSel = true;

namespace {

const char* const Section = "Vellaro Setup";
const char* const FileName = "VELLRO.INI";

// The current directory as the system reports it, however long.
std::string currentDirectory() {
    const std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
    if (!path)
        throw IoError::fromErrno(errno); // it was removed, for one
    std::string directory = path.get();
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return directory;
}

std::string readText(const IniFile& ini, const char* key, const std::string& fallback) {
    return ini.read(Section, key).value_or(fallback);
}

bool readBoolean(const IniFile& ini, const char* key, bool fallback) {
    const auto text = ini.read(Section, key);
    return text ? ParseIniBoolean(*text, fallback) : fallback;
}

} // namespace

std::string SettingsFileName() {
    return (StartDir == "/" ? std::string() : StartDir) + "/" + FileName;
}

void LoadSettings() {
    StartDir = currentDirectory();
    IniFile ini;
    try {
        ini = ReadIniFile(SettingsFileName());
    } catch (const IoError&) {
        // A file that cannot be read counts as missing: the defaults, no message.
    }
    InitialDir = readText(ini, "InitialDir", StartDir);
    Grid = readBoolean(ini, "Grid", false);
    AlertOW = readBoolean(ini, "AlertOW", true);
    Delay = readText(ini, "Delay", "1000");
    DDEServ = readText(ini, "DDEServ", "mIRC");
    SmartSel = readBoolean(ini, "SmartSel", true);
}

void SaveSettings() {
    // Without a start directory the file's place is unknown; never write it to "/".
    if (StartDir.empty())
        throw IoError(std::string("Unable to write to ") + FileName);
    const std::string path = SettingsFileName();
    IniFile ini;
    try {
        // What the file holds besides our keys must survive the save.
        ini = ReadIniFile(path);
    } catch (const IoError&) {
        throw IoError("Unable to write to " + path);
    }
    ini.write(Section, "InitialDir", InitialDir.str());
    ini.write(Section, "Grid", Grid ? "1" : "0");
    ini.write(Section, "AlertOW", AlertOW ? "1" : "0");
    ini.write(Section, "Delay", Delay.str());
    ini.write(Section, "DDEServ", DDEServ.str());
    ini.write(Section, "SmartSel", SmartSel ? "1" : "0");
    WriteIniFile(path, ini);
}

} // namespace vellaro
