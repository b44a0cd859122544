#include "app/CardCleanDlg.h"

#include <algorithm>
#include <optional>

#include "app/RunStatusLine.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/HelpMsgDlg.h"
#include "dialogs/LogonDlg.h"
#include "dialogs/ProcessingDlg.h"
#include "res/BuildStamp.h"
#include "res/Resources.h"
#include "settings/PasswordHash.h"
#include "util/WipeSecret.h"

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
    m_outcome = {};

    if (m_pCmdInfo && m_pCmdInfo->IsAutoRun()) {
        // Nothing is shown in this mode, so no one could see an error box.
        m_pRun = std::make_unique<kov::Run>(RunContext());
        m_outcome = m_pRun->AutoRunUnattended();
        if (m_outcome.status == kov::ExitStatus::AnotherRunHoldsTheDrive ||
            m_outcome.status == kov::ExitStatus::CannotStart) {
            EndDialog(ui::IDCANCEL);
            return true;
        }
        OnOK();
    } else if (m_pCmdInfo && m_pCmdInfo->IsGUI()) {
        CheckLogon();
    } else {
        OnCancel();
    }
    return true;
}

void CCardCleanDlg::OnOK() {
    if (m_pRun)
        m_pRun->EndWithCleanUp();
    else
        kov::Run(RunContext()).EndWithCleanUp();
    DestroyProgressWindow();
    EndDialog(ui::IDOK);
}

void CCardCleanDlg::OnCancel() {
    kov::Run(RunContext()).WriteTotals();
    DestroyProgressWindow();
    EndDialog(ui::IDCANCEL);
}

// One attempt: the typed password must match one of the two configured
// hashes, letters ignoring case; otherwise the dialog ends. Nothing about the
// logon goes to the activity log, and the typed text is wiped once checked.
void CCardCleanDlg::CheckLogon() {
    CLogonDlg logon;
    if (logon.DoModal() == ui::IDOK) {
        const auto& hashes = m_settings.logonPasswordHashes;
        const bool accepted = std::any_of(hashes.begin(), hashes.end(), [&](const std::string& hash) {
            return kov::PasswordMatches(logon.m_strPassword, hash);
        });
        kov::WipeSecret(logon.m_strPassword);
        if (accepted) return;
        MessageBox("Invalid Password", ui::MB_OK);
        // Told apart from an operator who chose not to log on.
        m_outcome.status = kov::ExitStatus::CannotStart;
    }
    OnCancel();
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

// The progress object is made by the first AUTO RUN and kept for the later
// ones; its window is made at the start of a run, and a window that could
// not be made shows nothing this run and is tried again on the next. The
// lines are repainted at once, since no window message is handled until the
// run is over.
void CCardCleanDlg::Started() {
    if (m_pProgressDlg && !m_bProgressWndCreated) m_bProgressWndCreated = m_pProgressDlg->Create(this);
    if (!ShowsProgress()) return;
    m_pProgressDlg->m_listProgress.AddString("Processing Files...");
    m_pProgressDlg->ShowWindow(true);
    m_pProgressDlg->m_listProgress.Invalidate();
    m_pProgressDlg->m_listProgress.UpdateWindow();
}

void CCardCleanDlg::Finished() {
    if (!ShowsProgress()) return;
    m_pProgressDlg->m_listProgress.AddString("Processing Complete...");
    m_pProgressDlg->m_listProgress.Invalidate();
    m_pProgressDlg->m_listProgress.UpdateWindow();
}

void CCardCleanDlg::PauseOver() {
    if (ShowsProgress()) m_pProgressDlg->ShowWindow(false);
}

// A file error that ends the run closes the progress window before the error
// box shows it: the clip must not play on for a run that is over, nor the
// run lock be held while the box waits for the operator. The status field
// then tells what the run did, and the session's outcome takes it in.
void CCardCleanDlg::RunFromDialog(int button, const std::function<kov::Outcome(kov::Run&)>& sequence) {
    kov::Outcome ran;
    std::optional<kov::FileError> endedBy;
    {
        kov::Run run(RunContext());
        try {
            ran = sequence(run);
        } catch (const kov::FileError& error) {
            endedBy = error;
            ran = run.EndedBy(error);
        }
    }
    if (endedBy && ShowsProgress()) m_pProgressDlg->ShowWindow(false);
    m_editStatus.SetWindowText(RunStatusLine(Item(button).GetWindowText(), ran));
    m_outcome = kov::FollowedBy(m_outcome, ran);
    if (endedBy) ui::ReportFileError(*endedBy);
}

void CCardCleanDlg::DestroyProgressWindow() {
    if (!m_pProgressDlg) return;
    m_pProgressDlg->DestroyWindow();
    m_pProgressDlg.reset();
}
