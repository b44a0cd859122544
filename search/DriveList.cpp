// The drive search list: the fixed drives the SEARCH command walks.

#include <string>
#include <vector>

#include "app/CardCleanDlg.h"
#include "platform/NameCompare.h"

void CCardCleanDlg::FillDriveList() {
    struct DriveTypeName {
        kov::DriveType type;
        const char* name;
    };
    static constexpr DriveTypeName kDriveTypes[] = {
        {kov::DriveType::Unknown, "Unknown"},       {kov::DriveType::InvalidPath, "Invalid path"},
        {kov::DriveType::Removable, "Removable"},   {kov::DriveType::Fixed, "Fixed"},
        {kov::DriveType::Remote, "Network drive"},  {kov::DriveType::CdRom, "CD-ROM"},
        {kov::DriveType::RamDisk, "RAM disk"},
    };

    for (const kov::DriveRoot& drive : m_platform.Drives()) {
        for (const DriveTypeName& row : kDriveTypes) {
            if (row.type != drive.type) continue;
            if (kov::EqualsIgnoreCase(row.name, "Fixed")) m_listDrives.AddString(drive.root);
            break;
        }
    }
}

void CCardCleanDlg::OnFindDrives() {
    m_listDrives.ResetContent();
    m_listDrives.Invalidate();
    m_listDrives.UpdateWindow();
    FillDriveList();
}

void CCardCleanDlg::OnRemoveDrive() {
    if (m_listDrives.GetSelCount() <= 0) return;

    std::vector<std::string> selected;
    for (const int index : m_listDrives.GetSelItems()) {
        std::string text;
        if (m_listDrives.GetText(index, text) != ui::LB_ERR) selected.push_back(text);
    }
    for (const std::string& text : selected) {
        const int found = m_listDrives.FindString(-1, text);
        if (found != ui::LB_ERR) m_listDrives.DeleteString(found);
    }
}
