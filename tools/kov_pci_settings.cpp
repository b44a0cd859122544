// kov_pci_settings: writes and checks the settings file of kov_pci_util.
#include <sodium.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "res/BuildStamp.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/PasswordHash.h"
#include "tools/CommandLine.h"
#include "tools/InstallationCheck.h"
#include "tools/SettingsBackup.h"
#include "util/NameCompare.h"
#include "platform/HostFiles.h"
#include "platform/HostPlatform.h"
#include "platform/ProgramArguments.h"
#include "platform/Terminal.h"

namespace {

constexpr const char* kUsage =
    "usage: kov_pci_settings [--file PATH] COMMAND\n"
    "       kov_pci_settings --help | --version\n"
    "  init [--force]            new file with five fresh random card field keys;\n"
    "                            --force replaces one, kept as a dated backup\n"
    "  set-password 1|2          set a logon password (read without echo)\n"
    "  map-drive LETTER FOLDER   map a drive letter to a folder of this machine\n"
    "  show [--keys]             list what is set; the keys only with --keys\n"
    "  check                     list every problem kov_pci_util has with the\n"
    "                            settings, and check that drive C: holds c:\\pos\n"
    "                            and that the run can write its record in the\n"
    "                            state folder (and its metrics, when set)\n"
    "Exit status: 0 done or settings OK; 2 refused (nothing written) or problems.\n"
    "The file is $KOV_PCI_SETTINGS, else ";

int Fail(const std::string& message) {
    std::cerr << "kov_pci_settings: " << message << "\n";
    return 2;
}

void ShowUsage(std::ostream& out) { out << kUsage << kov::DefaultSettingsPath() << ".\n"; }

// Draws a number from 0 to 99999 and pads it to five digits, so 42 becomes "00042". libsodium must
// be initialised first, which main does before it runs a command.
std::string RandomKey() {
    char key[8];
    std::snprintf(key, sizeof key, "%05u", randombytes_uniform(100000));
    return key;
}

// Cuts at the last forward slash: "/etc/kov/settings.ini" gives "/etc/kov", "/settings.ini" gives
// "/" and a bare "settings.ini" gives ".", the current folder.
std::string FolderOf(const std::string& path) {
    const auto cut = path.find_last_of('/');
    return cut == std::string::npos ? "." : cut == 0 ? "/" : path.substr(0, cut);
}

// Builds the new file from a fresh SettingsFile, so with --force nothing of the old one is merged
// in: its passwords, drive maps and folders remain only in the backup. Both refusals come before
// the first write.
int Init(const std::string& path, bool force) {
    const bool exists = kov::HostFileExists(path);
    if (exists && !force)
        return Fail(path + " exists already; use init --force to replace its keys and passwords");
    // Where drive letters are the system's own (Windows), the settings folder
    // is made on first use, as private as the file.
    const std::string folder = FolderOf(path);
    if (!kov::HostHasDriveLetters() && !kov::HostFolderExists(folder))
        return Fail("folder " + folder + " does not exist; create it first, private: mkdir -m 700 " + folder);
    kov::SettingsFile file;
    for (int i = 1; i <= 5; ++i) file.Set("CardFieldKeys", std::to_string(i), RandomKey());
    if (exists) {
        // The backup must succeed before the old file is overwritten: if it throws, main reports
        // the error and the old keys are still in place. The host platform is made here only for
        // its clock.
        const std::string backup = kovtool::KeepSettingsBackup(path, kov::MakeHostPlatform({})->Now());
        std::cout << "kept the old file as " << backup << "\n";
    }
    kov::WritePrivateFile(path, file.Format());
    std::cout << "created " << path << " with five new card field keys\n";
    return 0;
}

// Changes its own copy of the parsed file and writes that back as the last step, so each refusal
// on the way leaves the file on disk as it was.
int SetPassword(const std::string& path, kov::SettingsFile file, const std::string& which) {
    if (which != "1" && which != "2") return Fail("set-password takes 1 or 2");
    const auto password = kov::ReadSecretLine("Password " + which + ": ");
    if (!password || password->empty()) return Fail("an empty password is refused");
    // Typing is not echoed, so a slip would go unnoticed; at a terminal the password is therefore
    // asked for twice. Piped input has to supply it only once.
    if (kov::StandardInputIsTerminal()) {
        const auto again = kov::ReadSecretLine("Again: ");
        if (!again || *again != *password) return Fail("the two entries differ; nothing was changed");
    }
    file.Set("LogonPasswords", which, kov::HashPassword(*password));
    kov::WritePrivateFile(path, file.Format());
    std::cout << "password " << which << " set\n";
    return 0;
}

// Records the folder that stands for a drive letter, on hosts without letters of their own. The
// folder must exist now, so a mistyped path or a drive not yet mounted is caught here.
int MapDrive(const std::string& path, kov::SettingsFile file, const std::string& letter, const std::string& folder) {
    if (kov::HostHasDriveLetters()) return Fail("this machine's drive letters are its own; nothing to map");
    if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0])))
        return Fail("the drive is one letter, A to Z");
    if (folder.empty() || folder[0] != '/') return Fail(folder + " is not an absolute folder; name it from /");
    if (!kov::HostFolderExists(folder))
        return Fail(folder + " does not exist: create it or mount the POS drive there first");
    // Stored in upper case, so that "c" and "C" given on the command line set the same entry.
    file.Set("drives", std::string(1, kov::UpperCase(letter[0])), folder);
    kov::WritePrivateFile(path, file.Format());
    std::cout << "drive " << kov::UpperCase(letter[0]) << ": is " << folder << "\n";
    return 0;
}

// Says "set" only for what kov_pci_util accepts, by the checks it makes.
int Show(const std::string& path, const kov::SettingsFile& file, bool showKeys) {
    // The raw file tells what is named, this checked copy what is accepted; comparing the two
    // separates "not set", "invalid" and "set" below.
    const kov::Settings accepted = kov::CheckSettings(file, path).settings;
    for (const std::string& note : accepted.ignored) std::cerr << "kov_pci_settings: " << note << "\n";
    std::cout << "settings file " << path << "\n";
    if (!kov::HostHasDriveLetters()) {
        bool driveCNamed = false;
        if (const auto* drives = file.Section("drives"))
            for (const auto& [letter, folder] : *drives) {
                // The length is tested before letter[0] is used, so a longer name such as "CD" is
                // listed as invalid and not taken for drive C.
                const bool isLetter = letter.size() == 1;
                const bool valid = isLetter && accepted.drives.Drives().count(kov::UpperCase(letter[0]));
                // A C entry counts as named even when it was refused, so it is listed as invalid
                // without a second line saying that C is not mapped.
                driveCNamed = driveCNamed || (isLetter && kov::UpperCase(letter[0]) == 'C');
                std::cout << "drive " << letter << ": " << folder << (valid ? "" : " (invalid)") << "\n";
            }
        if (!driveCNamed) std::cout << "drive C: not mapped\n";
    }
    for (std::size_t i = 0; i < accepted.cardFieldKeys.size(); ++i) {
        const std::string* key = file.Find("CardFieldKeys", std::to_string(i + 1));
        const std::string& valid = accepted.cardFieldKeys[i];
        std::cout << "card field key " << i + 1 << ": "
                  << (!key ? "not set" : valid.empty() ? "invalid" : showKeys ? valid : "set") << "\n";
    }
    for (std::size_t i = 0; i < accepted.logonPasswordHashes.size(); ++i) {
        const std::string* hash = file.Find("LogonPasswords", std::to_string(i + 1));
        std::cout << "logon password " << i + 1 << ": "
                  << (!hash ? "not set" : accepted.logonPasswordHashes[i].empty() ? "invalid" : "set") << "\n";
    }
    // The parameter accepted hides the outer variable of that name: here it is one folder, empty
    // when none was accepted.
    const auto showFolder = [&](const char* what, const char* entry, const std::string& accepted) {
        const std::string* named = file.Find("monitoring", entry);
        std::cout << what << ": "
                  << (named && accepted.empty() ? *named + " (invalid)" : accepted.empty() ? "not set" : accepted)
                  << "\n";
    };
    showFolder("state folder", "StateFolder", accepted.stateFolder);
    showFolder("textfile folder", "TextfileFolder", accepted.textfileFolder);
    const std::string* reserve = file.Find("run", "FreeSpaceReserve");
    std::cout << "free space reserve: "
              << (!reserve                                  ? std::string("5% of the drive, at most 256 MiB")
                  : accepted.freeSpaceReserve.IsNamed() ? *reserve + " MiB"
                                                             : *reserve + " (invalid)")
              << "\n";
    return 0;
}

// Like nginx -t: one line a problem, with what to do, then the verdict.
int Check(const std::string& path) {
    // Ignored entries are printed as notes but do not count: only the problems decide the verdict
    // and the exit status.
    const kov::CheckedSettings checked = kovtool::CheckInstallation(path);
    for (const std::string& note : checked.settings.ignored) std::cerr << "kov_pci_settings: " << note << "\n";
    for (const kov::SettingsProblem& problem : checked.problems)
        std::cerr << "kov_pci_settings: " << problem.message << (problem.fix.empty() ? "" : ": " + problem.fix)
                  << "\n";
    if (checked.problems.empty()) {
        std::cout << "settings OK\n";
        return 0;
    }
    const std::size_t count = checked.problems.size();
    std::cout << count << (count == 1 ? " problem" : " problems") << "\n";
    return 2;
}

// init and check come before the parse: init may have no file to read, and check leaves the
// reading to CheckInstallation. set-password must arrive with one argument and map-drive with two,
// since they are indexed directly; a command not named here falls to Show.
int Run(const kovtool::CommandLine& line) {
    const std::string& path = line.settingsPath;
    if (line.command == "init") return Init(path, line.option);
    if (line.command == "check") return Check(path);
    const kov::SettingsFile file = kov::SettingsFile::Parse(kov::ReadPrivateFile(path));
    kov::CheckSettingsLayout(file, path);
    if (line.command == "set-password") return SetPassword(path, file, line.arguments[0]);
    if (line.command == "map-drive") return MapDrive(path, file, line.arguments[0], line.arguments[1]);
    return Show(path, file, line.option);
}

}  // namespace

// A command line that cannot be parsed gets the message and the usage text, an error while a
// command runs the message alone. Both end with status 2.
int main(int argc, char** argv) {
    kovtool::CommandLine line;
    try {
        line = kovtool::ParseCommandLine(kov::ProgramArguments(argc, argv), kov::SettingsPath());
    } catch (const kovtool::UsageError& error) {
        Fail(error.what());
        ShowUsage(std::cerr);
        return 2;
    }
    // help and version are answered before libsodium is initialised or the settings file is read,
    // so they do not depend on either.
    if (line.command == "help") {
        ShowUsage(std::cout);
        return 0;
    }
    if (line.command == "version") {
        std::cout << "kov_pci_settings release " KOV_PCI_UTIL_VERSION ", " << VersionLine() << "\n";
        return 0;
    }
    // sodium_init returns 1 when the library is already initialised, so only a negative value is a
    // failure.
    if (sodium_init() < 0) return Fail("libsodium could not be initialised");
    try {
        return Run(line);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
