/*
 * Writes a dialog and its controls as a run of 16-bit words in the order Win32 reads them. The
 * constructor adds the dialog's header, caption and font, then one item per control, while the
 * helper functions translate the models' flags and kinds into Win32 styles and class atoms. The
 * layout has no field markers, so a word left out, added or moved shifts the meaning of everything
 * after it. The items' order is also the order in which the Tab key visits the controls.
 */
#include "ui/win32/DialogTemplateMemory.h"

#include <string>

#include "ui/Dialog.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowsApi.h"

namespace ui {
namespace {

// The predefined control classes, by their atoms.
constexpr std::uint16_t kButtonClass = 0x0080;
constexpr std::uint16_t kEditClass = 0x0081;
constexpr std::uint16_t kStaticClass = 0x0082;
constexpr std::uint16_t kListBoxClass = 0x0083;

DWORD WindowStyle(unsigned style) {
    // DS_SETFONT promises a point size and a face name after the caption; the constructor writes
    // both for every dialog, so flag and fields must stay together.
    DWORD win = WS_POPUP | DS_SETFONT | DS_3DLOOK | DS_CENTER;
    if (style & kCaption) win |= WS_CAPTION;
    if (style & kSysMenu) win |= WS_SYSMENU;
    if (style & kModalFrame) win |= DS_MODALFRAME;
    if (style & kMinimizeBox) win |= WS_MINIMIZEBOX;
    if (style & kMaximizeBox) win |= WS_MAXIMIZEBOX;
    return win;
}

DWORD ControlStyle(const Control& control) {
    const ControlTemplate& tmpl = control.Template();
    const unsigned style = tmpl.style;
    DWORD win = WS_CHILD;
    // Visible and enabled come from the control's present state, not from its template, so changes
    // made before the window exists are kept.
    if (control.IsWindowVisible()) win |= WS_VISIBLE;
    if (!control.IsWindowEnabled()) win |= WS_DISABLED;
    // The low style bits mean different things to each window class (LBS_SORT and ES_RIGHT share a
    // value), so a flag is translated only under the kinds it belongs to.
    switch (tmpl.kind) {
    case ControlKind::PushButton: return win | WS_TABSTOP | BS_PUSHBUTTON;
    case ControlKind::DefPushButton: return win | WS_TABSTOP | BS_DEFPUSHBUTTON;
    case ControlKind::CheckBox: return win | WS_TABSTOP | BS_AUTOCHECKBOX;
    case ControlKind::Static: return win | SS_LEFT;
    case ControlKind::Icon: return win | SS_ICON;
    case ControlKind::Animation: return win;
    case ControlKind::Edit:
        win |= WS_TABSTOP | ES_LEFT;
        if (style & kAutoHScroll) win |= ES_AUTOHSCROLL;
        if (style & kPassword) win |= ES_PASSWORD;
        return win;
    case ControlKind::ListBox:
        win |= WS_TABSTOP;
        if (style & kSorted) win |= LBS_SORT;
        if (style & kMultipleSel) win |= LBS_MULTIPLESEL;
        if (style & kExtendedSel) win |= LBS_EXTENDEDSEL;
        if (style & kNotify) win |= LBS_NOTIFY;
        if (style & kVScroll) win |= WS_VSCROLL;
        if (style & kHScroll) win |= WS_HSCROLL;
        if (style & kDisableNoScroll) win |= LBS_DISABLENOSCROLL;
        if (style & kNoIntegralHeight) win |= LBS_NOINTEGRALHEIGHT;
        return win;
    }
    return win;
}

// The default covers the push buttons and the check box. An animation control never gets here,
// because the constructor writes its class by name.
std::uint16_t ClassAtom(ControlKind kind) {
    switch (kind) {
    case ControlKind::Edit: return kEditClass;
    case ControlKind::ListBox: return kListBoxClass;
    case ControlKind::Static:
    case ControlKind::Icon: return kStaticClass;
    default: return kButtonClass;
    }
}

}  // namespace

DialogTemplateMemory::DialogTemplateMemory(const Dialog& dialog, const wchar_t* animationClass) {
    const DialogTemplate& tmpl = dialog.Template();
    const std::vector<Control*> controls = dialog.Controls();

    Add(WindowStyle(tmpl.style));
    Add((tmpl.style & kAppWindow) ? WS_EX_APPWINDOW : 0);
    // Must equal the number of items written below; both come from the same list.
    AddWord(static_cast<std::uint16_t>(controls.size()));
    // The position can stay 0, 0 because DS_CENTER places the dialog.
    for (const int value : {0, 0, tmpl.width, tmpl.height}) AddWord(static_cast<std::uint16_t>(value));
    AddWord(0);  // no menu
    AddWord(0);  // the dialog class
    AddText(ToWide(tmpl.caption));
    AddWord(static_cast<std::uint16_t>(tmpl.fontPoints));
    AddText(ToWide(tmpl.fontFace));

    for (const Control* control : controls) {
        const ControlTemplate& c = control->Template();
        // Each item must start on a 4-byte boundary, and the texts before it can end on either
        // side of one.
        AlignToDword();
        Add(ControlStyle(*control));
        const bool sunken = (c.style & kBorder) && (c.kind == ControlKind::Edit || c.kind == ControlKind::ListBox);
        Add(sunken ? WS_EX_CLIENTEDGE : 0);
        for (const int value : {c.rect.x, c.rect.y, c.rect.width, c.rect.height})
            AddWord(static_cast<std::uint16_t>(value));
        // The field holds 16 bits, so an id of -1 is stored as 0xFFFF.
        AddWord(static_cast<std::uint16_t>(c.id));
        if (c.kind == ControlKind::Animation) {
            AddText(animationClass);
        } else {
            // Marks the next word as a class atom; without it the word would be read as the first
            // character of a class name.
            AddWord(0xFFFF);
            AddWord(ClassAtom(c.kind));
        }
        // A password is never copied into the template; the window gets it
        // from its model.
        const bool secret = c.kind == ControlKind::Edit && (c.style & kPassword);
        // An icon control would take its text as the name of an icon resource to load, so it gets
        // none.
        AddText(secret || c.kind == ControlKind::Icon ? std::wstring() : ToWide(control->GetWindowText()));
        AddWord(0);  // no creation data
    }
}

// Low half first, as a little-endian DWORD lies in memory: 0x12345678 is added as 0x5678, then
// 0x1234.
void DialogTemplateMemory::Add(std::uint32_t value) {
    AddWord(static_cast<std::uint16_t>(value & 0xFFFF));
    AddWord(static_cast<std::uint16_t>(value >> 16));
}

void DialogTemplateMemory::AddText(const std::wstring& text) {
    // wchar_t has 16 bits on Windows, so the cast loses nothing. An empty text becomes a single
    // zero word.
    for (const wchar_t c : text) AddWord(static_cast<std::uint16_t>(c));
    AddWord(0);
}

void DialogTemplateMemory::AlignToDword() {
    // Words are 2 bytes: 27 of them end at byte 54 and get one zero to reach 56, while 28 already
    // end there.
    if (words_.size() % 2) AddWord(0);
}

}  // namespace ui
