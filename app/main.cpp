#include <iostream>

#include "app/CardCleanApp.h"
#include "platform/HostPlatform.h"
#include "platform/ProgramArguments.h"
#include "run/ExitStatus.h"
#include "run/RunRecord.h"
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
        // The record tells monitoring the run could not start, when the
        // settings can still say where it goes.
        const auto host = kov::MakeHostPlatform(kov::DriveMap());
        kov::Outcome refused;
        refused.status = kov::ExitStatus::CannotStart;
        refused.errors.push_back({settingsPath, error.what()});
        refused.started = refused.ended = host->Now();
        const kov::Settings known = kov::CheckSettingsFile(settingsPath).settings;
        return kov::KeepRunRecord(refused, known.stateFolder, known.textfileFolder, *host);
    }
    for (const std::string& line : settings.ignored) std::cerr << "kov_pci_util: " << line << "\n";

    const auto platform = kov::MakeHostPlatform(settings.drives);
    static CCardCleanApp theApp;
    const int status = theApp.InitInstance(arguments, *platform, settings);
    ui::SetRenderer(nullptr);
    // A dry run changes nothing: the record keeps telling of the last real run.
    if (theApp.m_cmdInfo.IsDryRun()) return status;
    return kov::KeepRunRecord(theApp.m_outcome, settings.stateFolder, settings.textfileFolder, *platform);
}
