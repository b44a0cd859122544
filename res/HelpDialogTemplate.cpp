/*
 * Describes the help dialog: a text area that starts as "HELP_MSG", an OK button and a hidden
 * Cancel.
 */
#include "res/Resources.h"

namespace res {

using namespace ui;

// The text's id, 1021, is also the main dialog's Help button, so look it up within this dialog.
const DialogTemplate& HelpDialogTemplate() {
    static const DialogTemplate tmpl{
        IDD_HELP_MSG,
        "Help Message",
        270,
        162,
        "MS Sans Serif",
        8,
        kSysMenu | kModalFrame | kCaption,
        {
            {IDOK, ControlKind::DefPushButton, "OK", {213, 141, 50, 14}, 0},
            {IDCANCEL, ControlKind::PushButton, "Cancel", {7, 141, 50, 14}, kHidden},
            {IDC_HELP_TEXT, ControlKind::Static, "HELP_MSG", {7, 7, 256, 123}, 0},
        },
    };
    return tmpl;
}

}  // namespace res
