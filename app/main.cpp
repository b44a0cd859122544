#include <iostream>

#include "app/CardCleanApp.h"
#include "platform/HostPlatform.h"
#include "platform/ProgramArguments.h"
#include "run/ExitStatus.h"
#include "ui/HostRenderer.h"

int main(int argc, char** argv) {
    ui::SetApplicationTitle("KOV_PCI_UTIL");
    const std::vector<std::string> arguments = kov::ProgramArguments(argc, argv);

    // Windows open only for a dialog that stays open after its
    // initialisation: the automatic run never needs a display.
    const auto renderer = ui::MakeHostRenderer();
    ui::SetRenderer(renderer.get());

    // Usage errors, the version and the help need no settings, so
    // they are answered before any are read.
    CCardCleanCommandLineInfo cmdInfo;
    ParseCommandLine(arguments, cmdInfo);
    if (const std::optional<int> status = AnswerFromCommandLine(cmdInfo, *kov::MakeHostPlatform(kov::DriveMap()))) {
        ui::SetRenderer(nullptr);
        return *status;
    }

    const std::string settingsPath = kov::SettingsPath();
    kov::Settings settings;
    try {
        settings = kov::LoadSettings(settingsPath);
    } catch (const kov::SettingsError& error) {
        std::cerr << "kov_pci_util: " << error.what() << "\n";
        ui::SetRenderer(nullptr);
        return static_cast<int>(kov::ExitStatus::CannotStart);
    }
    for (const std::string& line : settings.ignored) std::cerr << "kov_pci_util: " << line << "\n";

    const auto platform = kov::MakeHostPlatform(settings.drives);
    static CCardCleanApp theApp;
    const int status = theApp.InitInstance(arguments, *platform, settings);
    ui::SetRenderer(nullptr);
    return status;
}
