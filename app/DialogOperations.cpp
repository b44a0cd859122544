// The main dialog's documented operations, each forwarded to its subsystem
// with the dialog's platform, log, key rotation and counters; the automatic
// run and the job buttons go through a kov::Run, under the drive's run lock.

#include "app/CardCleanDlg.h"
#include "dialogs/ProcessingDlg.h"
#include "jobs/ArchiveJobs.h"
#include "jobs/PlainFolderJobs.h"
#include "log/EscapedName.h"
#include "platform/FolderUtils.h"
#include "protect/DepositBatchRip.h"
#include "protect/ListFileProtection.h"
#include "protect/QueueFileProtection.h"
#include "res/Resources.h"
#include "search/DriveList.h"
#include "search/SelectionLists.h"

// Each call builds a new context from the same log, rotation and counters, so jobs started one
// after another add to one set of totals and go on with the same rotation.
kov::JobContext CCardCleanDlg::RunContext() {
    kov::JobContext context{m_platform, m_log, m_keyRotation, m_counters,
                            [](const kov::FileError& error) { ui::ReportFileError(error); }};
    context.reserve = m_settings.freeSpaceReserve;
    // A dry run changes nothing on the drive, so it takes no lock.
    if (!(m_pCmdInfo && m_pCmdInfo->IsDryRun())) context.stateFolder = m_settings.stateFolder;
    // A dry run shows what each file would lose to the processors.
    if (m_pCmdInfo && m_pCmdInfo->IsAutoRun() && m_pCmdInfo->IsDryRun()) {
        // The callback captures the dialog, so a context, or a run that keeps one, must not
        // outlive it; m_pRun is a member and ends with the dialog.
        context.reportChanges = [this](const std::string& where, const kov::FileChanges& changes) {
            m_platform.WriteOutput(kov::DryRunLines(kov::EscapedName(where), changes));
        };
    }
    return context;
}

// The dialog's own log object is used for its own path, so the terminal echo chosen in
// OnInitDialog applies to those lines. Another path gets a log object that lives for this one
// line.
bool CCardCleanDlg::AppendLog(std::string path, std::string text) {
    if (path == m_log.Path()) return m_log.Append(text);
    kov::ActivityLog other(m_platform, path);
    return other.Append(text);
}

bool CCardCleanDlg::FolderExists(std::string path) { return kov::FolderExists(m_platform, path); }

bool CCardCleanDlg::CreateFolder(std::string path) { return kov::CreateFolder(m_platform, path); }

bool CCardCleanDlg::EmptyFolder(std::string path) { return kov::EmptyFolder(m_platform, path); }

int CCardCleanDlg::ProtectQueueFile(std::string path) {
    return kov::ResultNumber(kov::ProtectQueueFile(m_platform, m_keyRotation, path, nullptr, m_settings.freeSpaceReserve));
}

// The context is built here just for its error callback. The temporary lasts until the full
// expression ends, so the callback stays valid during the call.
int CCardCleanDlg::RipDepositBatch(std::string path) {
    return kov::RipResultNumber(
        kov::RipDepositBatch(m_platform, path, RunContext().reportFileError, nullptr, m_settings.freeSpaceReserve));
}

int CCardCleanDlg::ProtectListFile(std::string path) {
    return kov::ResultNumber(kov::ProtectListFile(m_platform, path, nullptr, m_settings.freeSpaceReserve));
}

// This and the job methods below call the job directly, without a kov::Run, so they leave the
// status field and the session's outcome as they were. The buttons go through RunFromDialog, which
// updates both.
void CCardCleanDlg::ProcessBDriveQueJob() { kov::ProcessBDriveQueJob(RunContext()); }

void CCardCleanDlg::ProcessDepositsJob() { kov::ProcessDepositsJob(RunContext()); }

void CCardCleanDlg::ProcessRunDirJob() { kov::ProcessRunDirJob(RunContext()); }

void CCardCleanDlg::ProcessReportJob() { kov::ProcessReportJob(RunContext()); }

int CCardCleanDlg::ProcessDDriveJob() { return kov::ProcessDDriveJob(RunContext()); }

int CCardCleanDlg::ProcessZBackJob() { return kov::ProcessZBackJob(RunContext()); }

int CCardCleanDlg::ProcessDDriveChgJob() { return kov::ProcessDDriveChgJob(RunContext()); }

// The dialog passes itself as the kov::RunProgress, a private base that converts only inside the
// class's own members. The run can then reach Started, Finished and PauseOver.
void CCardCleanDlg::RunAutoSequence() {
    RunFromDialog(res::IDC_AUTO_RUN, [this](kov::Run& run) { return run.AutoRun(this); });
}

// The progress object must exist before the sequence starts, because Started creates a window only
// when there is an object to create it for. RunAutoSequence called without one runs with no
// progress shown.
void CCardCleanDlg::OnAutoRunButton() {
    if (!m_pProgressDlg) m_pProgressDlg = std::make_unique<CProcessingDlg>();
    RunAutoSequence();
}

// The control's ID picks the button text that names the run in the status field; the job itself
// comes from the list given to Jobs.
void CCardCleanDlg::OnProcessQues() {
    RunFromDialog(res::IDC_PROCESS_QUES, [](kov::Run& run) { return run.Jobs({kov::ProcessBDriveQueJob}); });
}

void CCardCleanDlg::OnProcessBatches() {
    RunFromDialog(res::IDC_PROCESS_BATCHES, [](kov::Run& run) { return run.Jobs({kov::ProcessDepositsJob}); });
}

// Both jobs go into one run, so they give a single outcome and one status line. Two separate runs
// would overwrite the first status with the second.
void CCardCleanDlg::OnProcessDDrive() {
    RunFromDialog(res::IDC_PROCESS_DDRIVE,
                  [](kov::Run& run) { return run.Jobs({kov::ProcessDDriveJob, kov::ProcessDDriveChgJob}); });
}

void CCardCleanDlg::OnProcessZBack() {
    RunFromDialog(res::IDC_PROCESS_ZBACK, [](kov::Run& run) { return run.Jobs({kov::ProcessZBackJob}); });
}

void CCardCleanDlg::FillDriveList() { kov::FillDriveList(m_platform, *this); }

// Also called by OnInitDialog, so the drive list is filled before a button can be pressed.
void CCardCleanDlg::OnFindDrives() { kov::FindDrives(m_platform, *this); }

void CCardCleanDlg::OnRemoveDrive() { kov::RemoveSelectedDrives(*this); }

void CCardCleanDlg::OnSearch() { m_search.Search(); }

int CCardCleanDlg::SearchFolder(SEARCHREQUEST& request) { return m_search.SearchFolder(request); }

// Static, so it needs no dialog and touches no search state.
std::string CCardCleanDlg::AddTrailingSlash(const std::string& path, int bForwardSlash) {
    return kov::KnownFileSearch::AddTrailingSlash(path, bForwardSlash);
}

// The selection handlers pass the dialog as kov::SearchLists, so the list functions reach its
// controls through the overridden accessors.
void CCardCleanDlg::OnMoveToProcess() { kov::MoveToProcess(*this); }

void CCardCleanDlg::OnMoveToFound() { kov::MoveToFound(*this); }

void CCardCleanDlg::OnAddAll() { kov::AddAll(*this); }

void CCardCleanDlg::OnRemoveAll() { kov::RemoveAll(*this); }
