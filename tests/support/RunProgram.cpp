/*
 * Writes the settings file for a program started by a test, from the same TestSettings values that
 * tests use in their own process.
 */
#include "tests/support/RunProgram.h"

#include "settings/SettingsFile.h"
#include "platform/HostFiles.h"
#include "platform/HostPlatform.h"
#include "tests/support/TempDrive.h"

namespace kovtest {

std::string WriteSettingsFile(const std::string& folder, const std::string& driveC) {
    const kov::Settings settings = TestSettings(driveC);
    kov::SettingsFile file;
    if (!kov::HostHasDriveLetters()) file.Set("drives", "C", driveC);
    // The file numbers its entries from 1 and the arrays count from 0, so cardFieldKeys[4] is
    // stored under "5".
    for (int i = 0; i < 5; ++i) file.Set("CardFieldKeys", std::to_string(i + 1), settings.cardFieldKeys[i]);
    for (int i = 0; i < 2; ++i) file.Set("LogonPasswords", std::to_string(i + 1), settings.logonPasswordHashes[i]);
    file.Set("monitoring", "StateFolder", folder + "/state");
    const std::string path = folder + "/settings.ini";
    kov::WritePrivateFile(path, file.Format());
    return path;
}

}  // namespace kovtest
