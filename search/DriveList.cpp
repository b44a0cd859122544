/*
 * Fills the drive list with the roots of the machine's fixed drives and takes selected ones out
 * again. FindDrives empties the list before FillDriveList appends to it; RemoveSelectedDrives then
 * works on what is listed.
 */
#include "search/DriveList.h"

#include <string>
#include <vector>

#include "util/NameCompare.h"

namespace kov {

// Appends without clearing, so calling it twice lists each fixed drive twice. A drive whose type
// has no row in the table is left out.
void FillDriveList(Platform& platform, SearchLists& lists) {
    struct DriveTypeName {
        DriveType type;
        const char* name;
    };
    static constexpr DriveTypeName kDriveTypes[] = {
        {DriveType::Unknown, "Unknown"},       {DriveType::InvalidPath, "Invalid path"},
        {DriveType::Removable, "Removable"},   {DriveType::Fixed, "Fixed"},
        {DriveType::Remote, "Network drive"},  {DriveType::CdRom, "CD-ROM"},
        {DriveType::RamDisk, "RAM disk"},
    };

    for (const DriveRoot& drive : platform.Drives()) {
        for (const DriveTypeName& row : kDriveTypes) {
            if (row.type != drive.type) continue;
            if (EqualsIgnoreCase(row.name, "Fixed")) lists.DriveList().AddString(drive.root);
            break;
        }
    }
}

void FindDrives(Platform& platform, SearchLists& lists) {
    lists.DriveList().ResetContent();
    lists.DriveList().Invalidate();
    lists.DriveList().UpdateWindow();
    FillDriveList(platform, lists);
}

void RemoveSelectedDrives(SearchLists& lists) {
    if (lists.DriveList().GetSelCount() <= 0) return;

    // The texts are gathered before anything is deleted because a deletion shifts the indexes:
    // with items 0 and 1 selected, deleting 0 turns 1 into 0.
    std::vector<std::string> selected;
    for (const int index : lists.DriveList().GetSelItems()) {
        std::string text;
        if (lists.DriveList().GetText(index, text) != ui::LB_ERR) selected.push_back(text);
    }
    for (const std::string& text : selected) {
        const int found = lists.DriveList().FindString(-1, text);
        if (found != ui::LB_ERR) lists.DriveList().DeleteString(found);
    }
}

}  // namespace kov
