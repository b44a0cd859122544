/*
 * Describes the processing dialog: an animation above a scrolling list box, in a window with
 * minimize and maximize boxes.
 */
#include "res/Resources.h"

namespace res {

using namespace ui;

const DialogTemplate& ProcessingDialogTemplate() {
    // Both buttons start hidden, so the dialog opens showing only the animation and the list. One
    // static template serves every call.
    static const DialogTemplate tmpl{
        IDD_PROCESSING,
        "PCI-DSS File Processing",
        219,
        135,
        "MS Sans Serif",
        8,
        kSysMenu | kModalFrame | kCaption | kMinimizeBox | kMaximizeBox,
        {
            {IDOK, ControlKind::DefPushButton, "OK", {162, 114, 50, 14}, kHidden},
            {IDCANCEL, ControlKind::PushButton, "Cancel", {7, 114, 50, 14}, kHidden},
            {IDC_ANIMATE, ControlKind::Animation, "Animate1", {7, 7, 70, 61}, kTransparent},
            {IDC_PROGRESS_LIST, ControlKind::ListBox, "", {7, 52, 205, 55}, kBorder | kVScroll | kNotify | kNoIntegralHeight},
        },
    };
    return tmpl;
}

}  // namespace res
