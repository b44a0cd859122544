#include "app/CardCleanApp.h"

#include <optional>

#include "app/CardCleanDlg.h"
#include "dialogs/HelpMsgDlg.h"
#include "jobs/ArchiveJobs.h"
#include "log/ActivityLog.h"
#include "log/EscapedName.h"
#include "platform/DryRunPlatform.h"
#include "platform/HostPlatform.h"
#include "res/BuildStamp.h"
#include "res/Resources.h"
#include "run/Run.h"
#include "ui/Renderer.h"

namespace {

// What the scan's report file says of the program, its build and settings.
kov::ReportHeader ProgramFacts(const kov::Settings& settings) {
    kov::ReportHeader header;
    header.release = KOV_PCI_UTIL_VERSION;
    header.build = {VersionLine(), BuildCommit(), CompilerName(), TargetPlatform()};
    header.drives = settings.drives.Drives();
    header.settingsPath = kov::SettingsPath();
    return header;
}

// The scan runs no job: its run has a log, rotation and counters of its own.
// It takes no lock; the state folder holds its private copies of archives
// inside archives, in a dry run too.
kov::Outcome Scan(kov::Platform& platform, const CCardCleanCommandLineInfo& cmdInfo, const kov::Settings& settings) {
    kov::ActivityLog log(platform);
    kov::KeyRotation keys;
    kov::RunCounters counters;
    kov::JobContext context{platform, log, keys, counters, ui::ReportFileError};
    context.stateFolder = settings.stateFolder;
    kov::Run run(context);
    return run.Scan(cmdInfo.IsAllDrives() ? kov::ScanScope::FixedDrives : kov::ScanScope::JobPlaces,
                    cmdInfo.m_strReportPath,
                    cmdInfo.IsDryRun() ? kov::ScannedDrive::AsTheRunWouldLeaveIt : kov::ScannedDrive::AsItIs,
                    ProgramFacts(settings));
}

int StatusOf(kov::ExitStatus status) { return static_cast<int>(status); }

// Where -GUI can show no window: Windows has no desktop in a service or in a
// task run whether anybody is logged on or not, and needs no DISPLAY.
std::string NoDisplayMessage() {
    if (HostHelpForms() == HelpForms::Windows)
        return "kov_pci_util: -GUI needs a desktop, and this is no desktop session (a service, or a task run "
               "whether the user is logged on or not); run it on the POS desktop from a command prompt run as "
               "administrator. -AUTORUN needs no desktop.\n";
    return "kov_pci_util: -GUI needs a graphical display, and none could be opened; run it on the POS desktop "
           "(or set DISPLAY). -AUTORUN needs no display.\n";
}

}  // namespace

HelpForms HostHelpForms() { return kov::HostHasDriveLetters() ? HelpForms::Windows : HelpForms::Posix; }

std::optional<int> AnswerFromCommandLine(const CCardCleanCommandLineInfo& cmdInfo, kov::Platform& console) {
    if (const std::string error = cmdInfo.UsageError(); !error.empty()) {
        console.WriteErrorOutput("kov_pci_util: " + error + "\n" + kUsageText);
        return StatusOf(kov::ExitStatus::CannotStart);
    }
    if (cmdInfo.IsVersion()) {
        console.WriteOutput("kov_pci_util release " KOV_PCI_UTIL_VERSION ", " + VersionLine() + "\n");
        return StatusOf(kov::ExitStatus::AllDone);
    }
    const bool helpMode = cmdInfo.IsHelp() && !cmdInfo.IsAutoRun() && !cmdInfo.IsVerify() && !cmdInfo.IsGUI();
    if (!helpMode) return std::nullopt;
    if (ui::CurrentRenderer().CanShowWindows()) {
        CHelpMsgDlg help;
        help.DoModal();
    } else {
        const std::string release = res::ReleaseLine() + ", " + VersionLine();
        console.WriteOutput(ConsoleHelpText(HostHelpForms()) + "\n" + release + "\n");
    }
    return StatusOf(kov::ExitStatus::AllDone);
}

int CCardCleanApp::InitInstance(const std::vector<std::string>& arguments, kov::Platform& hostPlatform,
                                const kov::Settings& settings) {
    ParseCommandLine(arguments, m_cmdInfo);
    m_outcome = {};
    if (const std::optional<int> status = AnswerFromCommandLine(m_cmdInfo, hostPlatform)) {
        m_outcome.status = static_cast<kov::ExitStatus>(*status);
        return *status;
    }
    const kov::LocalTime started = hostPlatform.Now();
    m_outcome = Session(hostPlatform, settings);
    m_outcome.started = started;
    m_outcome.ended = hostPlatform.Now();
    return StatusOf(m_outcome.status);
}

kov::Outcome CCardCleanApp::Session(kov::Platform& hostPlatform, const kov::Settings& settings) {
    // A dry run is the automatic run on a platform that writes nothing on
    // the drive, so it cannot drift from what a real run does.
    std::optional<kov::DryRunPlatform> dryRun;
    if (m_cmdInfo.IsDryRun())
        dryRun.emplace(hostPlatform, kov::kScratchFolder, kov::kActivityLog, settings.stateFolder, kov::EscapedName);
    kov::Platform& platform = dryRun ? *dryRun : hostPlatform;
    if (m_cmdInfo.IsVerify() && !m_cmdInfo.IsAutoRun()) return Scan(platform, m_cmdInfo, settings);
    if (m_cmdInfo.IsGUI() && !m_cmdInfo.IsAutoRun() && !ui::CurrentRenderer().CanShowWindows()) {
        platform.WriteErrorOutput(NoDisplayMessage());
        kov::Outcome refused;
        refused.status = kov::ExitStatus::CannotStart;
        return refused;
    }
    CCardCleanDlg dialog(platform, settings);
    dialog.m_pCmdInfo = &m_cmdInfo;
    dialog.DoModal();
    // The scan proves what the run left; after a run that a file error
    // ended, or that did nothing, that status is the news.
    const kov::Outcome& ran = dialog.RunOutcome();
    const bool ranToItsEnd =
        ran.status == kov::ExitStatus::AllDone || ran.status == kov::ExitStatus::SomethingLeftUndone;
    if (m_cmdInfo.IsAutoRun() && m_cmdInfo.IsVerify() && ranToItsEnd)
        return kov::FollowedBy(ran, Scan(platform, m_cmdInfo, settings));
    return ran;
}
