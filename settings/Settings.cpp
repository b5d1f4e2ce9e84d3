#include "settings/Settings.h"

#include "platform/DirectoryEntries.h"
#include "platform/IniFile.h"
#include "platform/IoError.h"
#include "settings/IniBoolean.h"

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
    // Raises when the directory was removed; StartDir is then empty.
    StartDir.clear();
    StartDir = CurrentDirectory();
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
    try {
        // What the file holds besides our keys must survive the save; a file
        // that cannot be read is therefore never replaced.
        IniFile ini = ReadIniFile(path);
        // A value with a line break is not written (the key keeps what the
        // file had), so that it cannot make keys and sections of its own.
        ini.write(Section, "InitialDir", InitialDir.str());
        ini.write(Section, "Grid", Grid ? "1" : "0");
        ini.write(Section, "AlertOW", AlertOW ? "1" : "0");
        ini.write(Section, "Delay", Delay.str());
        ini.write(Section, "DDEServ", DDEServ.str());
        ini.write(Section, "SmartSel", SmartSel ? "1" : "0");
        WriteIniFile(path, ini);
    } catch (const IoError&) {
        throw IoError("Unable to write to " + path);
    }
}

} // namespace vellaro
