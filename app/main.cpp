#include <iostream>

#include "app/CardCleanApp.h"
#include "platform/HostPlatform.h"
#include "ui/Renderer.h"
#include "ui/wx/WxRenderer.h"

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

    // Windows open only for a dialog that stays open after its
    // initialisation: the automatic run never needs a display.
    ui::WxRenderer renderer;
    ui::SetRenderer(&renderer);
    const auto platform = kov::MakeHostPlatform(settings.drives);
    static CCardCleanApp theApp;
    const int status = theApp.InitInstance(std::vector<std::string>(argv + 1, argv + argc), *platform, settings);
    ui::SetRenderer(nullptr);
    return status;
}
