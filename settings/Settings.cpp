/*
 * Checks a parsed settings file section by section, gathering the valid entries in a Settings and
 * a message with advice for each problem. The checks share a Findings, which puts the file's path
 * in front of their messages, and they go on after a problem so that one pass can report several.
 * CheckSettings and CheckSettingsFile return the whole list; ValidateSettings, LoadSettings and
 * CheckSettingsLayout throw a SettingsError with the first problem instead. The order of the
 * checks therefore decides which problem a refused file is reported with.
 */
#include "settings/Settings.h"

#include <algorithm>
#include <cctype>

#include "settings/PasswordHash.h"
#include "platform/Environment.h"
#include "platform/HostFiles.h"
#include "platform/HostPlatform.h"
#include "util/NameCompare.h"

namespace kov {
namespace {

constexpr const char* kDrives = "drives";
constexpr const char* kKeys = "CardFieldKeys";
constexpr const char* kPasswords = "LogonPasswords";
constexpr const char* kMonitoring = "monitoring";
constexpr const char* kRun = "run";
constexpr const char* kFreeSpaceReserve = "FreeSpaceReserve";
// A reserve beyond a tebibyte is a slip of the keyboard, not a plan.
constexpr std::int64_t kLargestReserveMiB = 1 << 20;
constexpr const char* kKeyFix =
    "put it back from your copy of the keys, or start anew with kov_pci_settings init --force";

// The problems of one file, each message naming the file.
class Findings {
public:
    // Holds references, so the path and the vector must outlive it.
    Findings(const std::string& path, std::vector<SettingsProblem>& problems) : path_(path), problems_(problems) {}
    void Add(const std::string& where, const std::string& why, std::string fix) {
        // An entry CD in the [drives] section of file P gives "settings file P: [drives] entry CD
        // must be a single drive letter".
        problems_.push_back({"settings file " + path_ + ": " + where + " " + why, std::move(fix)});
    }

private:
    const std::string& path_;
    std::vector<SettingsProblem>& problems_;
};

void FindLayoutProblems(const SettingsFile& file, Findings& findings) {
    for (const int line : file.MalformedLines())
        findings.Add("line " + std::to_string(line), "is not a [section] or a name=value entry",
                     "correct the line or remove it");
    // A repeat with an empty entry name stands for a section given twice; otherwise it is an entry
    // given twice within its section.
    for (const SettingsFile::Repeat& repeat : file.Repeats()) {
        const std::string where = "[" + repeat.section + "]" + (repeat.entry.empty() ? "" : " entry " + repeat.entry) +
                                  " at line " + std::to_string(repeat.line);
        if (repeat.entry.empty())
            findings.Add(where, "repeats a section; each section may appear only once", "merge the two into one");
        else
            findings.Add(where, "repeats an entry; each entry may appear only once in its section",
                         "keep one of them");
    }
}

void FindDriveProblems(const SettingsFile& file, Settings& settings, Findings& findings, const std::string& path) {
    const auto* drives = file.Section(kDrives);
    // On a system with its own drive letters the section is noted, not refused, so the same file
    // can still be used there.
    if (drives && HostHasDriveLetters()) {
        settings.ignored.push_back("settings file " + path + ": [drives] is not used: this machine's drive letters are its own");
        return;
    }
    // Set for an entry C or c even when its folder is refused, so that a bad folder for C is not
    // reported a second time as a missing entry.
    bool driveCNamed = false;
    if (drives) {
        for (const auto& [letter, folder] : *drives) {
            const std::string where = "[drives] entry " + letter;
            // The cast is needed because isalpha is undefined for the negative values a plain char
            // can hold.
            if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0]))) {
                findings.Add(where, "must be a single drive letter", "name the drive with one letter, A to Z");
                continue;
            }
            const std::string mapAgain = "kov_pci_settings map-drive " + std::string(1, UpperCase(letter[0])) + " FOLDER";
            driveCNamed = driveCNamed || UpperCase(letter[0]) == 'C';
            if (folder.empty() || folder[0] != '/') {
                findings.Add(where, "must name an absolute folder", "map the drive again with " + mapAgain);
            } else if (!HostFolderExists(folder)) {
                findings.Add(where, "names a folder that does not exist",
                             "create it or mount the POS drive there, or map the drive again with " + mapAgain);
            } else {
                settings.drives.Map(letter[0], folder);
            }
        }
    }
    // Also covers a file with no [drives] section at all.
    if (!HostHasDriveLetters() && !driveCNamed)
        findings.Add("[drives] entry C", "is missing: drive C holds the POS folders",
                     "map it with kov_pci_settings map-drive C FOLDER");
}

void FindKeyProblems(const SettingsFile& file, Settings& settings, Findings& findings) {
    // Entries count from 1 and the array from 0, so entry 5 goes to cardFieldKeys[4]. The messages
    // give an entry's number and not its value, which keeps keys out of the output.
    for (int i = 1; i <= 5; ++i) {
        const std::string where = std::string("[") + kKeys + "] entry " + std::to_string(i);
        const std::string* key = file.Find(kKeys, std::to_string(i));
        if (!key)
            findings.Add(where, "is missing: five keys are needed", kKeyFix);
        else if (!IsValidCardFieldKey(*key))
            findings.Add(where, "must be exactly five decimal digits", kKeyFix);
        else
            settings.cardFieldKeys[static_cast<std::size_t>(i - 1)] = *key;
    }
    const auto* keys = file.Section(kKeys);
    // Catches entries beyond the five: 1 to 6 pass the loop but give a size of 6. Entries 1, 2, 4,
    // 5 and 6 have the right size, but then the loop has already reported 3 as missing.
    if (keys && keys->size() != 5)
        findings.Add(std::string("[") + kKeys + "]", "must hold exactly the entries 1 to 5",
                     "keep only the entries 1 to 5");
}

// Tests only the form of each hash; an entry that fails leaves its place in logonPasswordHashes
// empty.
void FindPasswordProblems(const SettingsFile& file, Settings& settings, Findings& findings) {
    for (int i = 1; i <= 2; ++i) {
        const std::string where = std::string("[") + kPasswords + "] entry " + std::to_string(i);
        const std::string setPassword = "kov_pci_settings set-password " + std::to_string(i);
        const std::string* hash = file.Find(kPasswords, std::to_string(i));
        if (!hash)
            findings.Add(where, "is missing: set it with " + setPassword, "");
        else if (!IsPasswordHash(*hash))
            findings.Add(where, "is not an argon2id password hash", "set it again with " + setPassword);
        else
            settings.logonPasswordHashes[static_cast<std::size_t>(i - 1)] = *hash;
    }
}

// The folder named for monitoring, or fallback when none is; empty when the
// entry names none from the root.
std::string FindMonitoringFolder(const SettingsFile& file, const char* name, const std::string& fallback,
                                 Findings& findings) {
    const std::string* named = file.Find(kMonitoring, name);
    if (!named) return fallback;
    if (IsAbsoluteHostPath(*named)) return *named;
    findings.Add(std::string("[") + kMonitoring + "] entry " + name, "must name a folder from the root",
                 "name it in full, or remove the entry");
    return "";
}

void FindMonitoringProblems(const SettingsFile& file, Settings& settings, Findings& findings) {
    settings.stateFolder = FindMonitoringFolder(file, "StateFolder", DefaultStateFolder(), findings);
    settings.textfileFolder = FindMonitoringFolder(file, "TextfileFolder", "", findings);
}

void FindRunProblems(const SettingsFile& file, Settings& settings, Findings& findings) {
    const std::string* reserve = file.Find(kRun, kFreeSpaceReserve);
    if (!reserve) return;
    // Seven digits are enough for the largest reserve, 1048576, and keep stoll from overflowing; a
    // limit with more digits needs a larger length here. A sign, a space or a decimal point is
    // refused too.
    const bool digits = !reserve->empty() && reserve->size() <= 7 &&
                        std::all_of(reserve->begin(), reserve->end(), [](char c) { return c >= '0' && c <= '9'; });
    // The -1 stands for text that is not a plain number, so the one range test below refuses both
    // kinds: "abc" becomes -1, and 9999999 is over the limit.
    const std::int64_t mib = digits ? std::stoll(*reserve) : -1;
    if (mib < 0 || mib > kLargestReserveMiB) {
        findings.Add(std::string("[") + kRun + "] entry " + kFreeSpaceReserve,
                     "must be a whole number of MiB from 0 to " + std::to_string(kLargestReserveMiB),
                     "correct it, or remove it to keep 5% of the drive free, at most 256 MiB");
        return;
    }
    // The shift turns MiB into bytes: 300 becomes 314572800.
    settings.freeSpaceReserve = SpaceReserve::Fixed(mib << 20);
}

Settings RefuseAnyProblem(const CheckedSettings& checked) {
    // Only the first message travels in the exception; its fix and the later problems are dropped.
    if (!checked.problems.empty()) throw SettingsError(checked.problems.front().message);
    return checked.settings;
}

}  // namespace

std::string SettingsPath() {
    // A variable set to an empty text counts as not set.
    const std::string fromEnvironment = EnvironmentVariable("KOV_PCI_SETTINGS");
    return fromEnvironment.empty() ? DefaultSettingsPath() : fromEnvironment;
}

// The length is part of the rule, so leading zeros belong to a key: 00042 is valid and 42 is not.
bool IsValidCardFieldKey(const std::string& key) {
    return key.size() == 5 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void CheckSettingsLayout(const SettingsFile& file, const std::string& path) {
    // Serves only to carry the problems to RefuseAnyProblem; its settings stay at their defaults.
    CheckedSettings layout;
    Findings findings(path, layout.problems);
    FindLayoutProblems(file, findings);
    RefuseAnyProblem(layout);
}

CheckedSettings CheckSettings(const SettingsFile& file, const std::string& path) {
    CheckedSettings checked;
    Findings findings(path, checked.problems);
    // Layout comes first because a repeated entry overwrites the earlier value and the checks
    // below see only the last one; this way a refusal names the repeat rather than what follows
    // from it.
    FindLayoutProblems(file, findings);
    FindDriveProblems(file, checked.settings, findings, path);
    FindKeyProblems(file, checked.settings, findings);
    FindPasswordProblems(file, checked.settings, findings);
    FindMonitoringProblems(file, checked.settings, findings);
    FindRunProblems(file, checked.settings, findings);
    return checked;
}

CheckedSettings CheckSettingsFile(const std::string& path) {
    std::string text;
    try {
        text = ReadPrivateFile(path);
    } catch (const std::runtime_error& error) {
        // The settings stay at their defaults, with an empty stateFolder, for which KeepRunRecord
        // writes nothing. Creating the file is advised only when none exists at the path.
        CheckedSettings unread;
        unread.problems.push_back({std::string("settings file: ") + error.what(),
                                   HostFileExists(path) ? "" : "create it with kov_pci_settings init"});
        return unread;
    }
    return CheckSettings(SettingsFile::Parse(text), path);
}

Settings ValidateSettings(const SettingsFile& file, const std::string& path) {
    return RefuseAnyProblem(CheckSettings(file, path));
}

Settings LoadSettings(const std::string& path) { return RefuseAnyProblem(CheckSettingsFile(path)); }

}  // namespace kov
