#include "settings/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/HostFiles.h"
#include "platform/HostPlatform.h"

namespace kov {
namespace {

constexpr const char* kDrives = "drives";
constexpr const char* kKeys = "CardFieldKeys";
constexpr const char* kPasswords = "LogonPasswords";

[[noreturn]] void Refuse(const std::string& path, const std::string& where, const std::string& why) {
    throw SettingsError("settings file " + path + ": " + where + " " + why);
}

}  // namespace

std::string SettingsPath() {
    const char* fromEnvironment = std::getenv("KOV_PCI_SETTINGS");
    return (fromEnvironment && *fromEnvironment) ? fromEnvironment : DefaultSettingsPath();
}

bool IsValidCardFieldKey(const std::string& key) {
    return key.size() == 5 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void CheckSettingsLayout(const SettingsFile& file, const std::string& path) {
    if (!file.MalformedLines().empty())
        Refuse(path, "line " + std::to_string(file.MalformedLines().front()), "is not a [section] or a name=value entry");
    if (!file.Repeats().empty()) {
        const SettingsFile::Repeat& repeat = file.Repeats().front();
        const std::string where = "[" + repeat.section + "]" + (repeat.entry.empty() ? "" : " entry " + repeat.entry) +
                                  " at line " + std::to_string(repeat.line);
        Refuse(path, where,
               repeat.entry.empty() ? "repeats a section; each section may appear only once"
                                    : "repeats an entry; each entry may appear only once in its section");
    }
}

Settings ValidateSettings(const SettingsFile& file, const std::string& path) {
    CheckSettingsLayout(file, path);

    Settings settings;
    const auto* drives = file.Section(kDrives);
    if (drives && HostHasDriveLetters()) {
        settings.ignored.push_back("settings file " + path + ": [drives] is not used: this machine's drive letters are its own");
    } else if (drives) {
        for (const auto& [letter, folder] : *drives) {
            const std::string where = "[drives] entry " + letter;
            if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0])))
                Refuse(path, where, "must be a single drive letter");
            if (folder.empty() || folder[0] != '/') Refuse(path, where, "must name an absolute folder");
            if (!HostFolderExists(folder)) Refuse(path, where, "names a folder that does not exist");
            settings.drives.Map(letter[0], folder);
        }
    }
    if (!HostHasDriveLetters() && !settings.drives.Drives().count('C'))
        Refuse(path, "[drives] entry C", "is missing: drive C holds the POS folders");

    const auto* keys = file.Section(kKeys);
    for (int i = 1; i <= 5; ++i) {
        const std::string where = std::string("[") + kKeys + "] entry " + std::to_string(i);
        const std::string* key = file.Find(kKeys, std::to_string(i));
        if (!key) Refuse(path, where, "is missing: five keys are needed");
        if (!IsValidCardFieldKey(*key)) Refuse(path, where, "must be exactly five decimal digits");
        settings.cardFieldKeys[static_cast<std::size_t>(i - 1)] = *key;
    }
    if (keys && keys->size() != 5) Refuse(path, std::string("[") + kKeys + "]", "must hold exactly the entries 1 to 5");

    for (int i = 1; i <= 2; ++i) {
        const std::string where = std::string("[") + kPasswords + "] entry " + std::to_string(i);
        const std::string* hash = file.Find(kPasswords, std::to_string(i));
        if (!hash) Refuse(path, where, "is missing: set it with kov_pci_settings set-password " + std::to_string(i));
        if (hash->rfind("$argon2id$", 0) != 0) Refuse(path, where, "is not an argon2id password hash");
        settings.logonPasswordHashes[static_cast<std::size_t>(i - 1)] = *hash;
    }
    return settings;
}

Settings LoadSettings(const std::string& path) {
    std::string text;
    try {
        text = ReadPrivateFile(path);
    } catch (const std::runtime_error& error) {
        throw SettingsError(std::string("settings file: ") + error.what());
    }
    return ValidateSettings(SettingsFile::Parse(text), path);
}

}  // namespace kov
