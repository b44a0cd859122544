/*
 * Describes the About box: icon, version, release line, text and an OK button.
 */
#include "res/Resources.h"

namespace res {

using namespace ui;

const DialogTemplate& AboutDialogTemplate() {
    // Built on the first call and shared from then on; the icon and release line are fetched at
    // that moment, and the returned reference stays valid.
    static const DialogTemplate tmpl{
        IDD_ABOUTBOX,
        "About KOV_PCI_UTIL",
        235,
        191,
        "MS Sans Serif",
        8,
        kSysMenu | kModalFrame | kCaption,
        {
            {-1, ControlKind::Icon, "", {7, 25, 20, 20}, 0, LoadIconImage(IDR_MAINFRAME, true)},
            {IDC_ABOUT_VERSION, ControlKind::Static, "Ormbrook Version 1.0", {7, 10, 160, 8}, 0},
            {-1, ControlKind::Static, ReleaseLine(), {36, 33, 119, 8}, 0},
            {IDOK, ControlKind::DefPushButton, "OK", {178, 7, 50, 14}, 0},
            {IDC_ABOUT_TEXT, ControlKind::Static, "About", {7, 70, 221, 114}, 0},
        },
    };
    return tmpl;
}

}  // namespace res
