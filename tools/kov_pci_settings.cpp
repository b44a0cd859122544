// kov_pci_settings: writes the settings file of kov_pci_util.
#include <sodium.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "settings/PasswordHash.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "util/NameCompare.h"
#include "platform/HostFiles.h"
#include "platform/HostPlatform.h"
#include "platform/ProgramArguments.h"
#include "platform/Terminal.h"

namespace {

constexpr const char* kUsage =
    "usage: kov_pci_settings [--file PATH] COMMAND\n"
    "  init [--force]            new settings file with five fresh random card field keys\n"
    "  set-password 1|2          set a logon password (read without echo)\n"
    "  map-drive LETTER FOLDER   map a drive letter to a folder of this machine\n"
    "  show [--keys]             list what is set; the keys only with --keys\n"
    "The file is $KOV_PCI_SETTINGS, else ";

int Fail(const std::string& message) {
    std::cerr << "kov_pci_settings: " << message << "\n";
    return 2;
}

std::string RandomKey() {
    char key[8];
    std::snprintf(key, sizeof key, "%05u", randombytes_uniform(100000));
    return key;
}

int Init(const std::string& path, bool force) {
    if (kov::HostFileExists(path) && !force)
        return Fail(path + " exists already; use init --force to replace its keys and passwords");
    kov::SettingsFile file;
    for (int i = 1; i <= 5; ++i) file.Set("CardFieldKeys", std::to_string(i), RandomKey());
    kov::WritePrivateFile(path, file.Format());
    std::cout << "created " << path << " with five new card field keys\n";
    return 0;
}

int SetPassword(const std::string& path, kov::SettingsFile file, const std::string& which) {
    if (which != "1" && which != "2") return Fail("set-password takes 1 or 2");
    const auto password = kov::ReadSecretLine("Password " + which + ": ");
    if (!password || password->empty()) return Fail("an empty password is refused");
    if (kov::StandardInputIsTerminal()) {
        const auto again = kov::ReadSecretLine("Again: ");
        if (!again || *again != *password) return Fail("the two entries differ; nothing was changed");
    }
    file.Set("LogonPasswords", which, kov::HashPassword(*password));
    kov::WritePrivateFile(path, file.Format());
    std::cout << "password " << which << " set\n";
    return 0;
}

int MapDrive(const std::string& path, kov::SettingsFile file, const std::string& letter, const std::string& folder) {
    if (kov::HostHasDriveLetters()) return Fail("this machine's drive letters are its own; nothing to map");
    if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0])))
        return Fail("the drive is one letter, A to Z");
    if (folder.empty() || folder[0] != '/' || !kov::HostFolderExists(folder))
        return Fail(folder + " is not an existing absolute folder");
    file.Set("drives", std::string(1, kov::UpperCase(letter[0])), folder);
    kov::WritePrivateFile(path, file.Format());
    std::cout << "drive " << kov::UpperCase(letter[0]) << ": is " << folder << "\n";
    return 0;
}

int Show(const std::string& path, const kov::SettingsFile& file, bool showKeys) {
    std::cout << "settings file " << path << "\n";
    if (const auto* drives = file.Section("drives"))
        for (const auto& [letter, folder] : *drives) std::cout << "drive " << letter << ": " << folder << "\n";
    for (int i = 1; i <= 5; ++i) {
        const std::string* key = file.Find("CardFieldKeys", std::to_string(i));
        std::cout << "card field key " << i << ": "
                  << (!key ? "not set" : !kov::IsValidCardFieldKey(*key) ? "invalid" : showKeys ? *key : "set") << "\n";
    }
    for (int i = 1; i <= 2; ++i)
        std::cout << "logon password " << i << ": "
                  << (file.Find("LogonPasswords", std::to_string(i)) ? "set" : "not set") << "\n";
    return 0;
}

void ShowUsage() { std::cerr << kUsage << kov::DefaultSettingsPath() << ".\n"; }

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args = kov::ProgramArguments(argc, argv);
    std::string path = kov::SettingsPath();
    if (args.size() >= 2 && args[0] == "--file") {
        path = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) {
        ShowUsage();
        return 2;
    }
    if (sodium_init() < 0) return Fail("libsodium could not be initialised");
    try {
        const std::string& command = args[0];
        if (command == "init" && args.size() <= 2) return Init(path, args.size() == 2 && args[1] == "--force");
        const kov::SettingsFile file = kov::SettingsFile::Parse(kov::ReadPrivateFile(path));
        kov::CheckSettingsLayout(file, path);
        if (command == "set-password" && args.size() == 2) return SetPassword(path, file, args[1]);
        if (command == "map-drive" && args.size() == 3) return MapDrive(path, file, args[1], args[2]);
        if (command == "show" && args.size() <= 2) return Show(path, file, args.size() == 2 && args[1] == "--keys");
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    ShowUsage();
    return 2;
}
