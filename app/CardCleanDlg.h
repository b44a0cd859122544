#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLineInfo.h"
#include "app/Settings.h"
#include "platform/Platform.h"
#include "protect/CardFieldCipher.h"
#include "ui/Dialog.h"

class CProcessingDlg;

// The request handed down the known-file search.
struct SEARCHREQUEST {
    std::string strFolder;
    int bRecurse = 0;
};

// The main dialog and the central object of the program: it holds the run
// counters, the keys and their rotation, the cipher, the progress window and
// the search state, and every folder job, file processor and command is one
// of its operations. The bodies live in the folder of their subsystem.
class CCardCleanDlg : public ui::Dialog {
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

    // The process's exit status: 1 when a file error ended the run.
    int ExitStatus() const { return m_nExitStatus; }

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
    int m_nArchivesProcessed = 0;
    int m_nFilesProcessed = 0;
    int m_nKeyIndex = 0;
    std::string m_strKey[6];
    std::unique_ptr<CCardFieldCipher> m_pCipher;
    std::int32_t m_nFoldersSearched = 0;
    std::int64_t m_nFilesFound = 0;
    SEARCHREQUEST m_searchRequest;

private:
    void WriteTotals();
    void EchoToTerminal(const std::string& entry);

    kov::Platform& m_platform;
    const kov::Settings& m_settings;
    int m_nExitStatus = 0;
    // The folders the search is inside, from the drive root down; empty
    // where a folder's identity is unknown.
    std::vector<std::optional<kov::FolderId>> m_searchAncestry;
};

// The activity log every entry goes to.
inline constexpr const char* kActivityLog = "c:\\pos\\KOV_PCI.LOG";
// Where the archive jobs unpack members.
inline constexpr const char* kScratchFolder = "c:\\PCITEMP";
