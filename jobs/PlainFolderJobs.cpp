#include "app/CardCleanDlg.h"
#include "platform/StringFormat.h"

namespace {

// What one plain-folder job does: where it looks, what it hands to which
// processor, and the words of its log lines.
struct PlainFolderJob {
    const char* folder;
    const char* pattern;
    int (CCardCleanDlg::*processor)(std::string);
    const char* startLine;
    const char* folderMissingLine;
    const char* fileLine;      // %s: the file's name
    const char* completeLine;  // %d: the files counted
    const char* errorLine;     // %s: the file's name, then its full path
};

const PlainFolderJob kBDriveQueJob{
    "c:\\bdrive", "\\QU*.QUE", &CCardCleanDlg::ProtectQueueFile,
    "BDrive QUE File Processing Start: \r\n", "BDrive folder does not exist: \r\n", "Processing File %s \r\n",
    "BDrive QUE Processing Complete: Files: %d\r\n", "ERROR Encryption Failed on File: %s in %s\r\n"};

const PlainFolderJob kDepositsJob{
    "c:\\pos\\deposits", "\\c*.*", &CCardCleanDlg::RipDepositBatch,
    "Deposits Batch File Processing Start: \r\n", "Deposits folder does not exist: \r\n", "Processing File %s\r\n",
    "Deposit Batch File Processing Complete: Files: %d\r\n", "ERROR Rip Failed on File: %s in %s\r\n"};

const PlainFolderJob kRunDirJob{
    "c:\\rundir", "\\order.QUE", &CCardCleanDlg::ProtectQueueFile,
    "RunDir File Processing Start: \r\n", "RunDir folder does not exist: \r\n", "Processing File %s \r\n",
    "RunDir Processing Complete: Files: %d\r\n", "ERROR Encryption Failed on File: %s in %s\r\n"};

const PlainFolderJob kReportJob{
    "c:\\Report", "\\order*.que", &CCardCleanDlg::ProtectQueueFile,
    "Report File Processing Start: \r\n", "Report folder does not exist: \r\n", "Processing File %s\r\n",
    "Report File Processing Complete: Files: %d\r\n", "ERROR Encryption Failed on File: %s in %s\r\n"};

// Hands every file of the folder that matches the pattern to the processor.
// Every matching file is counted, also one that fails or has gone; a file
// error raised by the processor ends the job here, without its complete line.
void RunPlainFolderJob(CCardCleanDlg& dlg, kov::Platform& platform, const PlainFolderJob& job) {
    dlg.AppendLog(kActivityLog, job.startLine);
    if (!dlg.FolderExists(job.folder)) {
        dlg.AppendLog(kActivityLog, job.folderMissingLine);
        dlg.AppendLog(kActivityLog, kov::StringFormat(job.completeLine, 0));
        return;
    }
    int count = 0;
    for (const kov::FindEntry& entry : platform.Find(std::string(job.folder) + job.pattern)) {
        if (entry.name == "." || entry.name == ".." || entry.isFolder) continue;
        ++count;
        const std::string path = std::string(job.folder) + "\\" + entry.name;
        if (!platform.Status(path)) continue;
        dlg.AppendLog(kActivityLog, kov::StringFormat(job.fileLine, entry.name.c_str()));
        if ((dlg.*job.processor)(path) != 0)
            dlg.AppendLog(kActivityLog, kov::StringFormat(job.errorLine, entry.name.c_str(), path.c_str()));
    }
    dlg.AppendLog(kActivityLog, kov::StringFormat(job.completeLine, count));
    dlg.m_nFilesProcessed += count;
}

}  // namespace

void CCardCleanDlg::ProcessBDriveQueJob() { RunPlainFolderJob(*this, m_platform, kBDriveQueJob); }

void CCardCleanDlg::ProcessDepositsJob() { RunPlainFolderJob(*this, m_platform, kDepositsJob); }

void CCardCleanDlg::ProcessRunDirJob() { RunPlainFolderJob(*this, m_platform, kRunDirJob); }

void CCardCleanDlg::ProcessReportJob() { RunPlainFolderJob(*this, m_platform, kReportJob); }

void CCardCleanDlg::OnProcessQues() { ProcessBDriveQueJob(); }

void CCardCleanDlg::OnProcessBatches() { ProcessDepositsJob(); }
