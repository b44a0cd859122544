/*
 * Describes the main dialog as one static table of controls, laid out from top to bottom. The
 * drive list, search buttons and status line come first, then the list of files found and the list
 * of files to process with the move buttons between them, and the processing buttons at the
 * bottom. Each control that has an id of its own is declared in Resources.h; the plain labels
 * share -1 and cannot be told apart by id.
 */
#include "res/Resources.h"

namespace res {

using namespace ui;

// Every caller gets a reference to the same template, so it describes only the starting state:
// PROCESS FILES begins disabled, while OK, Find Drives and the deposit batch check box with its
// note begin hidden.
const DialogTemplate& MainDialogTemplate() {
    // Shared by the two file lists so that they look and select alike. The drive list has its own
    // flags, with kMultipleSel in place of kExtendedSel and no horizontal scroll bar.
    constexpr unsigned kFileList = kSorted | kExtendedSel | kNotify | kVScroll | kHScroll | kDisableNoScroll | kBorder;
    // Controls keep a margin of 7 at both sides: the right-hand list starts at 262 and is 176
    // wide, ending at 438 of the 445. The move buttons (199 to 249) fit between the lists, which
    // cover 7 to 183 and 262 to 438, so widening a list means moving them too.
    static const DialogTemplate tmpl{
        IDD_CARDCLEAN_DIALOG,
        "KOV PCI DSS Utility",
        445,
        383,
        "MS Sans Serif",
        8,
        kSysMenu | kModalFrame | kAppWindow | kCaption,
        {
            {IDOK, ControlKind::DefPushButton, "OK", {388, 362, 50, 14}, kHidden},
            {IDCANCEL, ControlKind::PushButton, "Cancel", {7, 362, 50, 14}, 0},
            {-1, ControlKind::Static, "Use the Help button to get more information", {80, 7, 150, 14}, 0},
            {IDC_STATUS, ControlKind::Edit, "", {7, 76, 431, 14}, kAutoHScroll | kBorder},
            {IDC_FILES_FOUND_LIST, ControlKind::ListBox, "", {7, 130, 176, 212}, kFileList},
            {-1, ControlKind::Static, "Files Found", {126, 101, 38, 8}, 0},
            {IDC_FILES_FOUND, ControlKind::Edit, "", {167, 95, 40, 14}, kAutoHScroll | kBorder},
            {IDC_SEARCH, ControlKind::PushButton, "SEARCH", {150, 54, 50, 14}, 0},
            {IDC_INCLUDE_BATCHES, ControlKind::CheckBox, "Include Deposit Batches", {321, 60, 92, 10}, kHidden},
            {-1, ControlKind::Static, "Incusion of batch files is time intensive.", {322, 41, 116, 16}, kHidden},
            {IDC_TO_PROCESS_LIST, ControlKind::ListBox, "", {262, 130, 176, 206}, kFileList},
            {IDC_MOVE_TO_PROCESS, ControlKind::PushButton, ">>", {199, 133, 50, 14}, 0},
            {IDC_MOVE_TO_FOUND, ControlKind::PushButton, "<<", {199, 157, 50, 14}, 0},
            {IDC_ADD_ALL, ControlKind::PushButton, "Add All", {199, 180, 50, 14}, 0},
            {IDC_REMOVE_ALL, ControlKind::PushButton, "Remove All", {199, 203, 50, 14}, 0},
            {-1, ControlKind::Static, "Folders Searched", {7, 101, 56, 8}, 0},
            {IDC_FOLDERS_SEARCHED, ControlKind::Edit, "", {67, 95, 40, 14}, kAutoHScroll | kBorder},
            {-1, ControlKind::Static, "Files to be processed", {315, 115, 68, 8}, 0},
            {IDC_PROCESS_FILES, ControlKind::PushButton, "PROCESS FILES", {323, 345, 63, 14}, kDisabled},
            {-1, ControlKind::Static, "Select from these files, those which should be processed ", {13, 115, 181, 8}, 0},
            {IDC_FIND_DRIVES, ControlKind::PushButton, "Find Drives", {221, 55, 50, 14}, kHidden},
            {IDC_DRIVE_LIST, ControlKind::ListBox, "", {7, 19, 48, 49}, kSorted | kMultipleSel | kNotify | kVScroll | kBorder},
            {-1, ControlKind::Static, "Drive Search List", {7, 7, 55, 8}, 0},
            {IDC_REMOVE_DRIVE, ControlKind::PushButton, "REMOVE DRIVE", {65, 54, 69, 14}, 0},
            {IDC_VERSION, ControlKind::Static, "Version", {306, 7, 132, 22}, 0},
            {IDC_HELP_BUTTON, ControlKind::PushButton, "Help", {79, 20, 50, 14}, 0},
            {IDC_FILES_REMAINING, ControlKind::Edit, "", {356, 95, 40, 14}, kAutoHScroll | kBorder},
            {-1, ControlKind::Static, "Files Remaining", {300, 101, 50, 8}, 0},
            {IDC_PROCESS_DDRIVE, ControlKind::PushButton, "Process DDrive", {218, 343, 60, 14}, 0},
            {IDC_PROCESS_ZBACK, ControlKind::PushButton, "Process ZBack", {161, 362, 50, 14}, 0},
            {IDC_PROCESS_QUES, ControlKind::PushButton, "Process Ques", {161, 343, 50, 14}, 0},
            {IDC_PROCESS_BATCHES, ControlKind::PushButton, "Process Batches", {217, 362, 61, 14}, 0},
            {IDC_AUTO_RUN, ControlKind::PushButton, "AUTO RUN", {94, 357, 50, 14}, 0},
        },
    };
    return tmpl;
}

}  // namespace res
