#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/SettingsFile.h"
#include "platform/DriveMap.h"
#include "platform/SpaceReserve.h"

namespace kov {

// What the installation configures: the drive map, the five card field keys,
// the hashes of the two logon passwords, and where a run leaves its record
// for monitoring.
struct Settings {
    DriveMap drives;
    std::array<std::string, 5> cardFieldKeys;
    std::array<std::string, 2> logonPasswordHashes;
    // [monitoring] StateFolder, else the system's (DefaultStateFolder); empty
    // only when the file could not be read.
    std::string stateFolder;
    // [monitoring] TextfileFolder: where node_exporter's textfile collector
    // reads; empty when none is named.
    std::string textfileFolder;
    // [run] FreeSpaceReserve, in MiB: what every run leaves free on the
    // drive; else 5% of the drive, at most 256 MiB.
    SpaceReserve freeSpaceReserve;
    // What the file holds that this system does not use, a line each for
    // standard error.
    std::vector<std::string> ignored;
};

// A settings file that cannot be used. The message names the file, the
// section and the entry, never a value.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One reason the program refuses a settings file: the message it refuses the
// file with, and what to do about it (empty when the message says it).
struct SettingsProblem {
    std::string message;
    std::string fix;
};

// The settings a file holds and every reason the program refuses it, in the
// order the program meets them; the settings hold only the valid entries.
struct CheckedSettings {
    Settings settings;
    std::vector<SettingsProblem> problems;
};

// KOV_PCI_SETTINGS, else the system's default place (DefaultSettingsPath).
std::string SettingsPath();

// Refuses a text that is not plainly one value per entry: a line that is
// neither a section nor an entry, or a section or entry given twice.
void CheckSettingsLayout(const SettingsFile& file, const std::string& path);
CheckedSettings CheckSettings(const SettingsFile& file, const std::string& path);
// A file that cannot be read as a private file is one problem.
CheckedSettings CheckSettingsFile(const std::string& path);
// CheckSettings and CheckSettingsFile, refusing with the first problem.
Settings ValidateSettings(const SettingsFile& file, const std::string& path);
Settings LoadSettings(const std::string& path);

bool IsValidCardFieldKey(const std::string& key);

}  // namespace kov
