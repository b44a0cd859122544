#include <iostream>

#include "app/CardCleanApp.h"
#include "platform/posix/PosixPlatform.h"
#include "ui/Renderer.h"

int main(int argc, char** argv) {
    ui::SetApplicationTitle("KOV_PCI_UTIL");

    const std::string settingsPath = kov::SettingsPath();
    kov::Settings settings;
    try {
        settings = kov::LoadSettings(settingsPath);
    } catch (const kov::SettingsError& error) {
        std::cerr << "kov_pci_util: " << error.what() << "\n";
        return 2;
    }

    kov::PosixPlatform platform(settings.drives);
    static CCardCleanApp theApp;
    return theApp.InitInstance(std::vector<std::string>(argv + 1, argv + argc), platform, settings);
}
