// The program's run over the drive, killed with SIGKILL after a chosen
// number of changes to the drive:
//
//   kov_killed_run CHANGES PROGRAM-ARGUMENTS...
//
// CHANGES 0 lets the run end by itself; it then prints how many changes it
// made. The settings are read as the program reads them.
#include <iostream>
#include <string>

#include "app/CardCleanApp.h"
#include "platform/HostPlatform.h"
#include "platform/ProgramArguments.h"
#include "settings/Settings.h"
#include "tests/crash/killed_run/KillingPlatform.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments = kov::ProgramArguments(argc, argv);
    const std::uint64_t killAfter = std::stoull(arguments.at(0));
    arguments.erase(arguments.begin());

    const kov::Settings settings = kov::LoadSettings(kov::SettingsPath());
    const auto host = kov::MakeHostPlatform(settings.drives);
    kovtest::KillingPlatform platform(*host, killAfter);
    CCardCleanApp app;
    const int status = app.InitInstance(arguments, platform, settings);
    std::cout << platform.Changes() << "\n";
    return status;
}
