/*
 * Describes the logon dialog: edits for user name and password with their labels, and the OK and
 * Cancel buttons.
 */
#include "res/Resources.h"

namespace res {

using namespace ui;

// The ids of the two edits, 1000 and 1004, are also those of IDC_STATUS and IDC_FILES_FOUND in the
// main dialog, so they identify a control only within this one.
const DialogTemplate& LogonDialogTemplate() {
    static const DialogTemplate tmpl{
        IDD_LOGON,
        "Security",
        186,
        94,
        "MS Sans Serif",
        8,
        kSysMenu | kModalFrame | kCaption,
        {
            {IDC_LOGON_USER, ControlKind::Edit, "", {78, 34, 101, 14}, kAutoHScroll | kBorder},
            {IDC_LOGON_PASSWORD, ControlKind::Edit, "", {77, 54, 102, 14}, kPassword | kAutoHScroll | kBorder},
            {IDOK, ControlKind::DefPushButton, "OK", {129, 73, 50, 14}, 0},
            {IDCANCEL, ControlKind::PushButton, "Cancel", {7, 73, 50, 14}, 0},
            {-1, ControlKind::Static, "Please Logon", {7, 20, 44, 8}, 0},
            {-1, ControlKind::Static, "User Name:", {7, 36, 38, 8}, 0},
            {-1, ControlKind::Static, "Password:", {7, 57, 34, 8}, 0},
        },
    };
    return tmpl;
}

}  // namespace res
