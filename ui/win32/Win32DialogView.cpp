/*
 * Keeps one dialog's native window and its control models in step, in both directions. Creating
 * the window makes the system call DialogProc, whose WM_INITDIALOG leads to Attach, where the
 * models are paired with the child windows. After that a change in a model reaches its window
 * through ControlChanged and Mirror, while WM_COMMAND goes through Command into a model or to the
 * dialog. The flags mirroring_ and takingInput_ keep one direction from setting off the other.
 * RunModal pumps messages until EndModal raises ended_.
 */
#include "ui/win32/Win32DialogView.h"

#include <stdexcept>
#include <string>

#include "util/WipeSecret.h"
#include "ui/Dialog.h"
#include "ui/ListBox.h"
#include "ui/win32/DialogTemplateMemory.h"
#include "ui/win32/DibPicture.h"
#include "ui/win32/GdiSurface.h"
#include "ui/win32/WideText.h"
#include "ui/win32/Win32Renderer.h"

namespace ui {
namespace {

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The writes go through a volatile pointer because the compiler could drop plain stores to a text
// that is cleared right after. Clearing comes last, as the loop covers only the current size.
void WipeWide(std::wstring& text) {
    for (wchar_t& c : text) *static_cast<volatile wchar_t*>(&c) = L'\0';
    text.clear();
}

bool IsButton(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton || kind == ControlKind::CheckBox;
}

}  // namespace

// The view travels as the creation parameter and comes back as lParam of WM_INITDIALOG, so Attach
// has already set window_ when the create call returns. The call's own result is not needed.
Win32DialogView::Win32DialogView(Win32Renderer& renderer, Dialog& dialog, HWND owner)
    : renderer_(renderer), dialog_(dialog) {
    const DialogTemplateMemory memory(dialog, ClipWindow::kClassName);
    CreateDialogIndirectParamW(renderer_.Instance(), static_cast<LPCDLGTEMPLATEW>(memory.Data()), owner, DialogProc,
                               reinterpret_cast<LPARAM>(this));
    if (window_) renderer_.Register(this);
}

Win32DialogView::~Win32DialogView() {
    if (!window_) return;
    renderer_.Unregister(this);
    // Clip players stop before the windows they draw into go.
    for (auto& [control, widget] : widgets_) widget.clip.reset();
    // DestroyWindow still sends messages to DialogProc, which finds this view through DWLP_USER,
    // so it runs while the members are alive. The icons follow once the window is gone.
    DestroyWindow(window_);
    for (HICON icon : windowIcons_)
        if (icon) DestroyIcon(icon);
    for (HICON icon : controlIcons_) DestroyIcon(icon);
}

INT_PTR CALLBACK Win32DialogView::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* view = reinterpret_cast<Win32DialogView*>(lParam);
        // Stored before Attach, because filling the controls can send WM_COMMAND back here at
        // once, and the view is needed to drop it.
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        view->Attach(window);
        return TRUE;  // the focus goes to the first control that takes it
    }
    // Messages such as WM_SETFONT come before WM_INITDIALOG, while DWLP_USER is still 0; FALSE
    // leaves them to the dialog manager.
    auto* view = reinterpret_cast<Win32DialogView*>(GetWindowLongPtrW(window, DWLP_USER));
    return view ? view->Handle(message, wParam, lParam) : FALSE;
}

INT_PTR Win32DialogView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_SYSCOMMAND:
        return SystemCommand(wParam);
    case WM_CLOSE:
        dialog_.OnCommand(IDCANCEL);
        return TRUE;
    case WM_PAINT:
        Paint();
        return TRUE;
    default:
        return FALSE;
    }
}

// The dialog manager makes the controls in the template's order, each after
// the one before: the windows follow the models one to one.
void Win32DialogView::Attach(HWND window) {
    // Set first: label fitting, the system menu and the icons use window_.
    window_ = window;
    HWND child = GetWindow(window, GW_CHILD);
    for (Control* control : dialog_.Controls()) {
        Widget widget;
        widget.model = control;
        widget.window = child;
        const ControlTemplate& tmpl = control->Template();
        if (tmpl.kind == ControlKind::Animation) widget.clip = std::make_unique<ClipWindow>(child);
        if (tmpl.kind == ControlKind::Icon && tmpl.image) {
            if (HICON icon = MakeIcon(*tmpl.image)) {
                controlIcons_.push_back(icon);
                SendMessageW(child, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
            }
        }
        Widget& placed = widgets_.emplace(control, std::move(widget)).first->second;
        Mirror(placed);
        // Mirror fits a label only when its text had to be changed; one that the template already
        // filled correctly is fitted here.
        if (tmpl.kind == ControlKind::Static) FitLabel(placed);
        child = GetWindow(child, GW_HWNDNEXT);
    }
    AddSystemMenuItems();
    IconChanged();
}

void Win32DialogView::AddSystemMenuItems() {
    HMENU menu = GetSystemMenu(window_, FALSE);
    if (!menu) return;
    for (const SystemMenuItem& item : dialog_.SystemMenu()) {
        if (item.command == 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(item.command), ToWide(item.text).c_str());
    }
}

void Win32DialogView::Mirror(Widget& widget) {
    const Control& model = *widget.model;
    HWND window = widget.window;
    // SetWindowTextW on an edit can send EN_CHANGE before it returns; Command ignores it while
    // this is set.
    mirroring_ = true;
    // The control's own style bit is read because IsWindowVisible also says no while the dialog
    // around it is hidden.
    const bool shown = (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown != model.IsWindowVisible()) ShowWindow(window, model.IsWindowVisible() ? SW_SHOWNA : SW_HIDE);
    if ((IsWindowEnabled(window) != FALSE) != model.IsWindowEnabled()) EnableWindow(window, model.IsWindowEnabled());

    switch (model.Template().kind) {
    case ControlKind::ListBox:
        MirrorList(widget, static_cast<ListBox&>(*widget.model));
        break;
    case ControlKind::Animation:
        widget.clip->Mirror(static_cast<const Animation&>(model));
        break;
    case ControlKind::Icon:
        break;
    default: {
        std::wstring text = ToWide(model.GetWindowText());
        std::wstring shownText = WindowText(window);
        // Equal text is left alone: setting it again would repaint the control and put an edit's
        // caret back at the start.
        if (shownText != text) {
            SetWindowTextW(window, text.c_str());
            if (model.Template().kind == ControlKind::Static) FitLabel(widget);
        }
        if (model.Template().style & kPassword) {
            WipeWide(text);
            WipeWide(shownText);
        }
        break;
    }
    }
    mirroring_ = false;
}

// A label of one line is shown whole: where the dialog font stands in for a
// narrower one (Wine's faces for MS Sans Serif), it gets the width it needs.
void Win32DialogView::FitLabel(const Widget& widget) {
    const ControlTemplate& tmpl = widget.model->Template();
    const std::wstring text = ToWide(widget.model->GetWindowText());
    // Template heights are in dialog units, 8 to a line of text, so 16 or more has room for a
    // second line. Such labels, and texts with a line break, keep their size.
    if (tmpl.rect.height >= 16 || text.find(L'\n') != std::wstring::npos) return;
    RECT area{};
    ::GetClientRect(widget.window, &area);
    HDC dc = GetDC(widget.window);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window_, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(widget.window, dc);
    // Labels only grow: a text 130 pixels wide in a label of 120 makes it 130 at the same height;
    // a narrower text changes nothing.
    if (size.cx > area.right)
        SetWindowPos(widget.window, nullptr, 0, 0, size.cx, area.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32DialogView::MirrorList(Widget& widget, ListBox& list) {
    if (list.Revision() == widget.listRevision) return;
    HWND box = widget.window;
    const bool multiple = list.IsMultiSelect();
    // A negative index means all rows. When a single selection moves from row 5 to row 2,
    // LB_SETCURSEL at row 2 also clears row 5, which then already agrees. From 2 to 5, row 2 sends
    // -1 to clear and row 5 is set later.
    const auto mirrorSelection = [&](int index) {
        const int first = index < 0 ? 0 : index;
        const int last = index < 0 ? list.GetCount() - 1 : index;
        for (int i = first; i <= last; ++i) {
            const bool shown = SendMessageW(box, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
            if (shown == list.GetSel(i)) continue;
            if (multiple) SendMessageW(box, LB_SETSEL, list.GetSel(i), static_cast<LPARAM>(i));
            else SendMessageW(box, LB_SETCURSEL, list.GetSel(i) ? static_cast<WPARAM>(i) : static_cast<WPARAM>(-1), 0);
        }
    };
    // Items go in at the model's index: the model keeps the sort order, so
    // both show the same order whatever the system's collation says.
    const auto insert = [&](int index) {
        SendMessageW(box, LB_INSERTSTRING, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(ToWide(list.GetText(index)).c_str()));
    };
    const ListBox::Change& change = list.LastChange();
    // LastChange describes a single step, so it is enough only when the window is exactly one
    // revision behind. With the window at 4 and the list at 5, that change is replayed; with the
    // list at 6, or after a reset, everything is rebuilt.
    if (list.Revision() == widget.listRevision + 1 && change.kind != ListBox::Change::Reset) {
        switch (change.kind) {
        case ListBox::Change::Inserted:
            insert(change.index);
            mirrorSelection(change.index);
            break;
        case ListBox::Change::Deleted:
            SendMessageW(box, LB_DELETESTRING, static_cast<WPARAM>(change.index), 0);
            break;
        case ListBox::Change::Selection:
            mirrorSelection(change.index);
            break;
        case ListBox::Change::Reset:
            break;
        }
    } else {
        // Redrawing is off during the rebuild to avoid flicker. Turning it on again paints nothing
        // by itself, hence the InvalidateRect.
        SendMessageW(box, WM_SETREDRAW, FALSE, 0);
        SendMessageW(box, LB_RESETCONTENT, 0, 0);
        for (int i = 0; i < list.GetCount(); ++i) insert(i);
        mirrorSelection(-1);
        SendMessageW(box, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(box, nullptr, TRUE);
    }
    widget.listRevision = list.Revision();
}

void Win32DialogView::TakeText(Widget& widget) {
    std::wstring shown = WindowText(widget.window);
    std::string typed = ToUtf8(shown);
    takingInput_ = true;
    widget.model->SetWindowText(typed);
    takingInput_ = false;
    if (widget.model->Template().style & kPassword) {
        WipeWide(shown);
        kov::WipeSecret(typed);
    }
}

void Win32DialogView::TakeSelection(Widget& widget) {
    auto& list = static_cast<ListBox&>(*widget.model);
    HWND box = widget.window;
    takingInput_ = true;
    if (list.IsMultiSelect()) {
        for (int i = 0; i < list.GetCount(); ++i) {
            const bool selected = SendMessageW(box, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
            if (list.GetSel(i) != selected) list.SetSel(i, selected);
        }
    } else {
        list.SetCurSel(static_cast<int>(SendMessageW(box, LB_GETCURSEL, 0, 0)));
    }
    takingInput_ = false;
    // The window already shows this selection; taking over the revision keeps the next MirrorList
    // from replaying it or rebuilding the list.
    widget.listRevision = list.Revision();
}

// Buttons and the keyboard's OK and Cancel are commands; an edit's change
// and a list's selection go into their models.
void Win32DialogView::Command(int id, int code, HWND from) {
    if (mirroring_) return;
    Widget* widget = nullptr;
    for (auto& [control, candidate] : widgets_)
        if (candidate.window == from) widget = &candidate;
    // Escape in a dialog with no Cancel button arrives with a null window and code 0, which equals
    // BN_CLICKED, so it still reaches the dialog.
    if (!widget) {
        if (code == BN_CLICKED) dialog_.OnCommand(id);
        return;
    }
    const ControlKind kind = widget->model->Template().kind;
    if (kind == ControlKind::Edit && code == EN_CHANGE) TakeText(*widget);
    else if (kind == ControlKind::ListBox && code == LBN_SELCHANGE) TakeSelection(*widget);
    else if (IsButton(kind) && code == BN_CLICKED) dialog_.OnCommand(id);
}

bool Win32DialogView::SystemCommand(WPARAM command) {
    for (const SystemMenuItem& item : dialog_.SystemMenu()) {
        // Windows keeps the low four bits of a WM_SYSCOMMAND value for itself, so they are masked
        // off: 0x0012 matches the item 0x0010. Command 0 marks a separator.
        if (item.command == 0 || static_cast<WPARAM>(item.command) != (command & 0xFFF0)) continue;
        dialog_.OnSysCommand(static_cast<int>(command));
        return true;
    }
    return false;
}

// The background is painted already; the dialog draws over it.
void Win32DialogView::Paint() {
    PAINTSTRUCT paint;
    paintContext_ = BeginPaint(window_, &paint);
    dialog_.OnPaint();
    EndPaint(window_, &paint);
    paintContext_ = nullptr;
    // Counted after EndPaint, so a count above 0 means a whole paint is done.
    ++paintCount_;
}

void Win32DialogView::ControlChanged(Control& control) {
    if (takingInput_) return;
    Mirror(widgets_.at(&control));
}

// The control, and whatever else of the dialog waits to be painted (the
// dialog itself just shown, or uncovered), is painted before this returns;
// the user's input stays queued.
void Win32DialogView::RepaintNow(Control& control) {
    InvalidateRect(widgets_.at(&control).window, nullptr, TRUE);
    RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Win32DialogView::Show(bool visible) { ShowWindow(window_, visible ? SW_SHOW : SW_HIDE); }

void Win32DialogView::RunModal() {
    modal_ = true;
    ended_ = false;
    std::vector<HWND> disabled;
    for (const Win32DialogView* other : renderer_.Views()) {
        // Only windows that were enabled are disabled and remembered. With modal dialogs nested,
        // the inner loop gives back just the dialog below it, and the ones the outer loop disabled
        // stay disabled.
        if (other == this || !IsWindowEnabled(other->Window())) continue;
        EnableWindow(other->Window(), FALSE);
        disabled.push_back(other->Window());
    }
    MSG message;
    while (!ended_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // GetMessageW has taken WM_QUIT out of the queue; posting it again lets the loop
            // outside this one end too.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got < 0) break;
        if (renderer_.RouteDialogMessage(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The owners take input again before this window goes, so that one of
    // them is activated.
    for (HWND window : disabled) EnableWindow(window, TRUE);
    ShowWindow(window_, SW_HIDE);
    modal_ = false;
}

void Win32DialogView::EndModal() {
    if (modal_) {
        ended_ = true;
        // GetMessageW may be blocked on an empty queue; WM_NULL does nothing but wake it, so that
        // the loop sees ended_.
        PostMessageW(window_, WM_NULL, 0, 0);
    } else {
        ShowWindow(window_, SW_HIDE);
    }
}

void Win32DialogView::IconChanged() {
    for (const bool big : {true, false}) {
        const Image* image = dialog_.GetIcon(big);
        HICON& icon = windowIcons_[big ? 0 : 1];
        HICON previous = icon;
        icon = image ? MakeIcon(*image) : nullptr;
        // The new icon, or null for none, is in place before the old one is destroyed, so the
        // window does not keep a dead handle.
        SendMessageW(window_, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        if (previous) DestroyIcon(previous);
    }
}

std::unique_ptr<DrawingSurface> Win32DialogView::GetSurface(const Control* control) {
    if (!paintContext_) throw std::logic_error("a window is drawn on only while it paints");
    // A control gets a surface on its own window; null stands for the dialog itself, drawn through
    // its paint context.
    if (control) return std::make_unique<GdiSurface>(widgets_.at(control).window, nullptr);
    return std::make_unique<GdiSurface>(nullptr, paintContext_);
}

PixelRect Win32DialogView::GetClientRect(const Control* control) {
    RECT area{};
    ::GetClientRect(control ? widgets_.at(control).window : window_, &area);
    return {area.left, area.top, area.right, area.bottom};
}

HWND Win32DialogView::WindowOf(int controlId) const {
    for (const auto& [control, widget] : widgets_)
        if (control->GetDlgCtrlID() == controlId) return widget.window;
    return nullptr;
}

}  // namespace ui
