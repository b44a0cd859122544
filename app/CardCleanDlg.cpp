#include "app/CardCleanDlg.h"

#include "res/BuildStamp.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/HelpMsgDlg.h"
#include "dialogs/ProcessingDlg.h"
#include "jobs/ArchiveJobs.h"
#include "jobs/RefusalLines.h"
#include "platform/FolderUtils.h"
#include "log/EscapedName.h"
#include "util/FileError.h"
#include "util/StringFormat.h"
#include "res/Resources.h"

using namespace res;

CCardCleanDlg::CCardCleanDlg(kov::Platform& platform, const kov::Settings& settings)
    : ui::Dialog(MainDialogTemplate()),
      m_editFilesRemaining(Item(IDC_FILES_REMAINING)),
      m_staticVersion(Item(IDC_VERSION)),
      m_listDrives(List(IDC_DRIVE_LIST)),
      m_editFoldersSearched(Item(IDC_FOLDERS_SEARCHED)),
      m_listToProcess(List(IDC_TO_PROCESS_LIST)),
      m_editFilesFound(Item(IDC_FILES_FOUND)),
      m_listFound(List(IDC_FILES_FOUND_LIST)),
      m_editStatus(Item(IDC_STATUS)),
      m_hIcon(LoadIconImage(IDR_MAINFRAME, true)),
      m_platform(platform),
      m_settings(settings),
      m_log(platform),
      m_search(platform, *this) {
    OnCommandId(IDC_HELP_BUTTON, [this] { OnHelpButton(); });
    OnCommandId(IDC_PROCESS_QUES, [this] { OnProcessQues(); });
    OnCommandId(IDC_PROCESS_BATCHES, [this] { OnProcessBatches(); });
    OnCommandId(IDC_PROCESS_DDRIVE, [this] { OnProcessDDrive(); });
    OnCommandId(IDC_PROCESS_ZBACK, [this] { OnProcessZBack(); });
    OnCommandId(IDC_AUTO_RUN, [this] { OnAutoRunButton(); });
    OnCommandId(IDC_SEARCH, [this] { OnSearch(); });
    OnCommandId(IDC_MOVE_TO_PROCESS, [this] { OnMoveToProcess(); });
    OnCommandId(IDC_MOVE_TO_FOUND, [this] { OnMoveToFound(); });
    OnCommandId(IDC_ADD_ALL, [this] { OnAddAll(); });
    OnCommandId(IDC_REMOVE_ALL, [this] { OnRemoveAll(); });
    OnCommandId(IDC_FIND_DRIVES, [this] { OnFindDrives(); });
    OnCommandId(IDC_REMOVE_DRIVE, [this] { OnRemoveDrive(); });
}

CCardCleanDlg::~CCardCleanDlg() = default;

bool CCardCleanDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    m_log.EchoToTerminal(m_pCmdInfo && m_pCmdInfo->IsAutoRun());

    const std::string aboutMenu = LoadResourceString(IDS_ABOUTBOX);
    if ((Template().style & ui::kSysMenu) && !aboutMenu.empty()) {
        AppendSystemMenuItem(0, "");
        AppendSystemMenuItem(IDM_ABOUTBOX, aboutMenu);
    }
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);
    m_staticVersion.SetWindowText(VersionLine());

    m_nFilesProcessed = 0;
    m_nArchivesProcessed = 0;
    m_keyRotation.SetKeys(m_settings.cardFieldKeys);
    m_nKeyIndex = 0;
    m_pCipher = std::make_unique<CCardFieldCipher>();

    OnFindDrives();

    m_pProgressDlg.reset();
    m_bProgressWndCreated = false;

    if (m_pCmdInfo && m_pCmdInfo->IsAutoRun()) {
        m_runLock = TakeRunLock();
        if (!m_runLock) {
            m_nExitStatus = kExitAnotherRun;
            EndDialog(ui::IDCANCEL);
            return true;
        }
        try {
            RunAutoSequence();
        } catch (const kov::FileError& error) {
            // This mode opens no window, so the error box's message goes to
            // standard error and the log, and the exit status tells the scheduler.
            m_platform.WriteErrorOutput("kov_pci_util: " + kov::EscapedName(error.what()) + "\n");
            AppendLog(kov::kActivityLog, "ERROR " + kov::EscapedName(error.what()) + "\r\n");
            m_nExitStatus = 1;
        }
        OnOK();
    } else if (m_pCmdInfo && m_pCmdInfo->IsGUI()) {
        CheckLogon();
    } else {
        if (m_pCmdInfo && m_pCmdInfo->IsHelp()) OnHelpButton();
        OnCancel();
    }
    return true;
}

void CCardCleanDlg::WriteTotals() {
    AppendLog(kov::kActivityLog, "================================================================\r\n");
    AppendLog(kov::kActivityLog, "ToTal Archives Processed " + std::to_string(m_nArchivesProcessed) +
                                "\tTotal Files Processed " + std::to_string(m_nFilesProcessed) + "\r\n");
}

void CCardCleanDlg::OnOK() {
    const auto lock = m_runLock ? nullptr : TakeRunLock();
    if ((m_runLock || lock) && kov::IsOwnFolder(m_platform, kov::kScratchFolder)) {
        EmptyFolder(kov::kScratchFolder);
        m_platform.RemoveFolder(kov::kScratchFolder);
    }
    WriteTotals();
    if (m_pProgressDlg) {
        m_pProgressDlg->DestroyWindow();
        m_pProgressDlg.reset();
    }
    EndDialog(ui::IDOK);
}

std::unique_ptr<kov::RunLock> CCardCleanDlg::TakeRunLock() {
    auto lock = std::make_unique<kov::RunLock>(m_platform);
    if (lock->IsHeld()) return lock;
    m_platform.WriteErrorOutput(std::string("kov_pci_util: another run is in progress on this drive (") +
                                kov::kRunLockFile + " is held); this run does nothing.\n");
    AppendLog(kov::kActivityLog, kov::StringFormat(kov::kRunInProgressLine, kov::kRunLockFile));
    return nullptr;
}

void CCardCleanDlg::OnCancel() {
    WriteTotals();
    if (m_pProgressDlg) {
        m_pProgressDlg->DestroyWindow();
        m_pProgressDlg.reset();
    }
    EndDialog(ui::IDCANCEL);
}

void CCardCleanDlg::OnSysCommand(int command) {
    if ((command & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    }
}

void CCardCleanDlg::OnPaint() {}

void CCardCleanDlg::OnHelpButton() {
    CHelpMsgDlg help;
    help.DoModal();
}
