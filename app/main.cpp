#include "app/CardCleanApp.h"
#include "platform/HostPlatform.h"
#include "platform/ProgramArguments.h"
#include "run/ExitStatus.h"
#include "run/RunSummary.h"
#include "ui/HostRenderer.h"

namespace {

// Reads the settings; a file that cannot be used is told on standard error.
bool ReadSettings(kov::Platform& console, kov::Settings& settings) {
    try {
        settings = kov::LoadSettings(kov::SettingsPath());
    } catch (const kov::SettingsError& error) {
        console.WriteErrorOutput(std::string("kov_pci_util: ") + error.what() + "\n");
        return false;
    }
    for (const std::string& line : settings.ignored)
        console.WriteErrorOutput("kov_pci_util: " + line + "\n", kov::Priority::Warning);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ui::SetApplicationTitle("KOV_PCI_UTIL");
    const std::vector<std::string> arguments = kov::ProgramArguments(argc, argv);

    // Windows open only for a dialog that stays open after its
    // initialisation: the automatic run never needs a display.
    const auto renderer = ui::MakeHostRenderer();
    ui::SetRenderer(renderer.get());
    // Standard error, for the program's messages and the summary; a message
    // box that no window can show goes there too.
    const std::shared_ptr<kov::Platform> console = kov::MakeHostPlatform(kov::DriveMap());
    ui::SetErrorOutput([console](const std::string& text) { console->WriteErrorOutput(text); });

    // Usage errors, the version and the help need no settings, so
    // they are answered before any are read.
    CCardCleanCommandLineInfo cmdInfo;
    ParseCommandLine(arguments, cmdInfo);
    if (const std::optional<int> status = AnswerFromCommandLine(cmdInfo, *console)) {
        ui::SetRenderer(nullptr);
        return *status;
    }

    static CCardCleanApp theApp;
    kov::Settings settings;
    if (ReadSettings(*console, settings)) {
        const auto platform = kov::MakeHostPlatform(settings.drives);
        theApp.InitInstance(arguments, *platform, settings);
    } else {
        // A run that could not start.
        theApp.m_outcome.status = kov::ExitStatus::CannotStart;
        theApp.m_outcome.started = theApp.m_outcome.ended = console->Now();
    }
    ui::SetRenderer(nullptr);
    kov::ReportRunSummary(*console, theApp.m_outcome, settings.drives);
    return static_cast<int>(theApp.m_outcome.status);
}
