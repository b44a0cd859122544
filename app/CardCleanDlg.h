#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLineInfo.h"
#include "settings/Settings.h"
#include "jobs/JobContext.h"
#include "log/ActivityLog.h"
#include "platform/Platform.h"
#include "protect/KeyRotation.h"
#include "run/Run.h"
#include "search/KnownFileSearch.h"
#include "search/SearchLists.h"
#include "ui/Dialog.h"

class CProcessingDlg;

// The main dialog and the central object of the program: it holds the run
// counters, the keys and their rotation, the cipher, the progress window and
// the search state, and every folder job, file processor and command is one
// of its operations. The operations forward to their subsystems, handing
// them the dialog's log, rotation and counters, so the rotation carries
// across files and jobs within a run. Each run is a kov::Run, which tells
// the dialog when to show its progress window.
class CCardCleanDlg : public ui::Dialog, public kov::SearchLists, private kov::RunProgress {
public:
    CCardCleanDlg(kov::Platform& platform, const kov::Settings& settings);
    ~CCardCleanDlg() override;

    // Startup and endings.
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSysCommand(int command) override;
    void OnPaint() override;
    const ui::Image* OnQueryDragIcon() const { return m_hIcon; }

    // Auto-run sequence.
    void RunAutoSequence();
    void OnAutoRunButton();

    // Logon, help and about.
    void CheckLogon();
    void OnHelpButton();

    // Activity log and folders.
    bool AppendLog(std::string path, std::string text);
    bool FolderExists(std::string path);
    bool CreateFolder(std::string path);
    bool EmptyFolder(std::string path);

    // File processors: 0 on success.
    int ProtectQueueFile(std::string path);
    int RipDepositBatch(std::string path);
    int ProtectListFile(std::string path);

    // Folder jobs and their buttons.
    void ProcessBDriveQueJob();
    void ProcessDepositsJob();
    void ProcessRunDirJob();
    void ProcessReportJob();
    int ProcessDDriveJob();
    int ProcessZBackJob();
    int ProcessDDriveChgJob();
    void OnProcessQues();
    void OnProcessBatches();
    void OnProcessDDrive();
    void OnProcessZBack();

    // Interactive search and selection lists.
    void FillDriveList();
    void OnFindDrives();
    void OnRemoveDrive();
    void OnSearch();
    int SearchFolder(SEARCHREQUEST& request);
    static std::string AddTrailingSlash(const std::string& path, int bForwardSlash);
    void OnMoveToProcess();
    void OnMoveToFound();
    void OnAddAll();
    void OnRemoveAll();

    // What the session did: the command line's automatic run, or the
    // dialog's runs one after another (a refused logon as CannotStart). The
    // process's exit status is its status.
    const kov::Outcome& RunOutcome() const { return m_outcome; }

    // The lists and fields the search fills.
    ui::ListBox& DriveList() override { return m_listDrives; }
    ui::ListBox& FoundList() override { return m_listFound; }
    ui::ListBox& ToProcessList() override { return m_listToProcess; }
    ui::Edit& FilesRemainingField() override { return m_editFilesRemaining; }
    ui::Edit& FoldersSearchedField() override { return m_editFoldersSearched; }
    ui::Edit& FilesFoundField() override { return m_editFilesFound; }
    ui::Edit& StatusField() override { return m_editStatus; }

    CCardCleanCommandLineInfo* m_pCmdInfo = nullptr;
    std::unique_ptr<CProcessingDlg> m_pProgressDlg;
    ui::Edit& m_editFilesRemaining;
    ui::Static& m_staticVersion;
    ui::ListBox& m_listDrives;
    ui::Edit& m_editFoldersSearched;
    ui::ListBox& m_listToProcess;
    ui::Edit& m_editFilesFound;
    ui::ListBox& m_listFound;
    ui::Edit& m_editStatus;
    const ui::Image* m_hIcon;
    bool m_bProgressWndCreated = false;

private:
    // Declared before the members that name parts of them.
    kov::Platform& m_platform;
    const kov::Settings& m_settings;
    kov::ActivityLog m_log;
    kov::RunCounters m_counters;
    kov::KeyRotation m_keyRotation;
    kov::KnownFileSearch m_search;

public:
    int& m_nArchivesProcessed = m_counters.archives;
    int& m_nFilesProcessed = m_counters.files;
    int& m_nKeyIndex = m_keyRotation.index;
    std::string (&m_strKey)[6] = m_keyRotation.keys;
    std::unique_ptr<CCardFieldCipher>& m_pCipher = m_keyRotation.cipher;
    std::int32_t& m_nFoldersSearched = m_search.foldersSearched;
    std::int64_t& m_nFilesFound = m_search.filesFound;
    SEARCHREQUEST& m_searchRequest = m_search.searchRequest;

private:
    kov::JobContext RunContext();
    // The progress window, when there is one, through the automatic run.
    void Started() override;
    void Finished() override;
    void PauseOver() override;
    bool ShowsProgress() const { return m_pProgressDlg && m_bProgressWndCreated; }
    void DestroyProgressWindow();
    // A run started by one of the dialog's buttons, named by its text.
    void RunFromDialog(int button, const std::function<kov::Outcome(kov::Run&)>& sequence);

    // The command line's automatic run, which holds the drive from its start
    // to the program's end.
    std::unique_ptr<kov::Run> m_pRun;
    kov::Outcome m_outcome;
};
