#include "app/CardCleanApp.h"
#include "platform/HostPlatform.h"
#include "platform/ProgramArguments.h"
#include "run/ExitStatus.h"
#include "run/RunRecord.h"
#include "run/RunSummary.h"
#include "ui/HostRenderer.h"

namespace {

// Reads the settings; a file that cannot be used is told on standard error,
// and why is returned.
std::optional<std::string> ReadSettings(kov::Platform& console, const std::string& path, kov::Settings& settings) {
    try {
        settings = kov::LoadSettings(path);
    } catch (const kov::SettingsError& error) {
        console.WriteErrorOutput(std::string("kov_pci_util: ") + error.what() + "\n");
        return error.what();
    }
    for (const std::string& line : settings.ignored)
        console.WriteErrorOutput("kov_pci_util: " + line + "\n", kov::Priority::Warning);
    return std::nullopt;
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
    const std::string settingsPath = kov::SettingsPath();
    kov::Settings settings;
    if (const std::optional<std::string> failure = ReadSettings(*console, settingsPath, settings)) {
        // A run that could not start. The record tells monitoring so, when
        // the settings can still say where it goes.
        theApp.m_outcome.status = kov::ExitStatus::CannotStart;
        theApp.m_outcome.errors.push_back({settingsPath, *failure});
        theApp.m_outcome.started = theApp.m_outcome.ended = console->Now();
        const kov::Settings known = kov::CheckSettingsFile(settingsPath).settings;
        settings.stateFolder = known.stateFolder;
        settings.textfileFolder = known.textfileFolder;
    } else {
        const auto platform = kov::MakeHostPlatform(settings.drives);
        theApp.InitInstance(arguments, *platform, settings);
    }
    ui::SetRenderer(nullptr);
    // A dry run changes nothing: the record keeps telling of the last real run.
    kov::Outcome outcome = theApp.m_outcome;
    if (!cmdInfo.IsDryRun())
        outcome.status = static_cast<kov::ExitStatus>(
            kov::KeepRunRecord(outcome, settings.stateFolder, settings.textfileFolder, *console));
    kov::ReportRunSummary(*console, outcome, settings.drives);
    return static_cast<int>(outcome.status);
}
