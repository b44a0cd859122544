/*
 * Starts the built program with a settings path in its environment, on folders made for that test.
 */
#include "tests/support/ProgramFixture.h"

namespace kovtest {

ProgramFixture::ProgramFixture() : settings(WriteSettingsFile(config.Root(), drive.Root())) { drive.MakeFolder("pos"); }

ProgramResult ProgramFixture::Run(const std::vector<std::string>& arguments,
                                  const std::map<std::string, std::string>& environment) {
    std::map<std::string, std::string> all{{"KOV_PCI_SETTINGS", settings}};
    // The caller's variables go in last, so a test can replace even KOV_PCI_SETTINGS.
    for (const auto& [name, value] : environment) all[name] = value;
    return RunProgram(KOV_PCI_UTIL_BINARY, arguments, all);
}

}  // namespace kovtest
