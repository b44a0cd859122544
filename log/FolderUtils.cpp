#include "app/CardCleanDlg.h"

bool CCardCleanDlg::FolderExists(std::string path) {
    const auto status = m_platform.Status(path);
    return status && status->isFolder;
}

bool CCardCleanDlg::CreateFolder(std::string path) {
    if (FolderExists(path)) return true;
    return m_platform.CreateFolder(path);
}

// Deletes every file directly in the folder; sub-folders and files that
// cannot be deleted (read-only, held open) stay.
bool CCardCleanDlg::EmptyFolder(std::string path) {
    if (!FolderExists(path)) return false;
    for (const kov::FindEntry& entry : m_platform.Find(path + "\\*.*")) {
        if (entry.name == "." || entry.name == ".." || entry.isFolder) continue;
        m_platform.DeleteFile(path + "\\" + entry.name);
    }
    return true;
}
