/*
 * Keeps a wxWidgets dialog and the control models of a Dialog in step, in both directions. A
 * model's change comes in through ControlChanged and is mirrored into its widget at once, or
 * marked stale during a burst of repaints and taken up by a later MirrorStale. What the user types
 * or selects goes into the model with takingInput_ set, which stops the change from coming back.
 * Commands pass through Dispatch, which lets one finish before the next starts. The dialog's own
 * drawing happens inside OnPaint, the one time when GetSurface has a context to give.
 */
#include "ui/wx/WxDialogView.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/iconbndl.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <stdexcept>

#include "util/WipeSecret.h"
#include "ui/Dialog.h"
#include "ui/ListBox.h"
#include "ui/wx/WxImages.h"
#include "ui/wx/WxRenderer.h"
#include "ui/wx/WxSurface.h"

namespace ui {
namespace {

// How many repaints asked for at once are made in an interval.
constexpr std::chrono::milliseconds kRepaintInterval{40};
// With the interval above, 4 repaints in 40 ms, or about 100 a second.
constexpr int kRepaintsPerInterval = 4;

// Model texts are UTF-8; one that is not valid UTF-8 comes out as an empty string.
wxString ToWx(const std::string& text) { return wxString::FromUTF8(text); }

// The three selection modes replace one another, so kExtendedSel wins when kMultipleSel is set
// too. The scroll bar and border flags are added after that, or a later mode would wipe them out.
long ListStyle(unsigned style) {
    long wxStyle = wxLB_SINGLE;
    if (style & kMultipleSel) wxStyle = wxLB_MULTIPLE;
    if (style & kExtendedSel) wxStyle = wxLB_EXTENDED;
    if (style & kHScroll) wxStyle |= wxLB_HSCROLL;
    if (style & kDisableNoScroll) wxStyle |= wxLB_ALWAYS_SB;
    return wxStyle | ((style & kBorder) ? wxBORDER_SUNKEN : wxBORDER_NONE);
}

// Without wxDIALOG_NO_PARENT the toolkit would pick a parent by itself for a dialog that has no
// owner.
long WindowStyle(unsigned style, bool owned) {
    long wxStyle = wxCAPTION;
    if (style & kSysMenu) wxStyle |= wxSYSTEM_MENU | wxCLOSE_BOX;
    if (style & kMinimizeBox) wxStyle |= wxMINIMIZE_BOX;
    if (style & kMaximizeBox) wxStyle |= wxMAXIMIZE_BOX;
    if (!owned) wxStyle |= wxDIALOG_NO_PARENT;
    return wxStyle;
}

}  // namespace

WxDialogView::WxDialogView(WxRenderer& renderer, Dialog& dialog, wxWindow* owner)
    : renderer_(renderer),
      dialog_(dialog),
      window_(new wxDialog(owner, wxID_ANY, ToWx(dialog.Template().caption), wxDefaultPosition, wxDefaultSize,
                           WindowStyle(dialog.Template().style, owner != nullptr))) {
    const DialogUnits& units = renderer_.Units();
    window_->SetClientSize(units.ToPixelsX(dialog.Template().width), units.ToPixelsY(dialog.Template().height));
    // Widgets are made in the order of the dialog's controls, which is also the order in which Tab
    // visits them.
    for (Control* control : dialog.Controls()) CreateWidget(*control);

    window_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    // Takes up what a burst left stale when no further repaint follows it. Skip lets the toolkit
    // do its own idle work as well.
    window_->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        MirrorStale();
        event.Skip();
    });
    window_->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) { OnCharHook(event); });
    window_->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) { OnContextMenu(event); });
    // The close box only asks: the window stays, and the dialog decides in its IDCANCEL command
    // whether to end.
    window_->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto()) event.Veto();
        DispatchCommand(IDCANCEL);
    });
    IconChanged();
    renderer_.Register(this);
}

// The flag goes down first: a Dispatch still on the stack, whose command is destroying this view,
// reads it through its own shared copy and then leaves the members alone.
WxDialogView::~WxDialogView() {
    *alive_ = false;
    renderer_.Unregister(this);
    // Clip players stop before the windows they draw into go.
    for (auto& [control, widget] : widgets_) widget.animation.reset();
    // Takes the child widgets with it, so the window pointers in widgets_ must not be used from
    // here on.
    delete window_;
}

// Makes the widget for one control and binds its events, then lets the first Mirror fill in
// visibility, enabled state and contents. The control must outlive the view, as its address is the
// key in widgets_.
void WxDialogView::CreateWidget(Control& control) {
    const ControlTemplate& tmpl = control.Template();
    const PixelRect rect = renderer_.Units().ToPixels(tmpl.rect);
    const wxPoint position(rect.left, rect.top);
    const wxSize size(rect.right - rect.left, rect.bottom - rect.top);
    const int id = tmpl.id == -1 ? wxID_ANY : tmpl.id;
    const wxString text = ToWx(control.GetWindowText());

    Widget widget;
    widget.model = &control;
    switch (tmpl.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = new wxButton(window_, id, text, position, size);
        if (tmpl.kind == ControlKind::DefPushButton) button->SetDefault();
        button->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { DispatchCommand(id); });
        widget.window = button;
        break;
    }
    case ControlKind::CheckBox: {
        auto* box = new wxCheckBox(window_, id, text, position, size);
        box->Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent&) { DispatchCommand(id); });
        widget.window = box;
        break;
    }
    case ControlKind::Static:
        // Made without text: shownText holds no value yet, so the first Mirror sees a difference
        // from whatever the text is, even an empty one, and lays the label out.
        widget.window = new wxStaticText(window_, id, wxString(), position, size, wxST_NO_AUTORESIZE);
        break;
    case ControlKind::Edit: {
        auto* edit = new wxTextCtrl(window_, id, text, position, size, (tmpl.style & kPassword) ? wxTE_PASSWORD : 0);
        // The entry is looked up when the event comes, because it is added to widgets_ only at the
        // end of this function.
        edit->Bind(wxEVT_TEXT, [this, &control](wxCommandEvent&) { TakeText(widgets_.at(&control)); });
        widget.window = edit;
        break;
    }
    case ControlKind::ListBox: {
        auto* list = new wxListBox(window_, id, position, size, 0, nullptr, ListStyle(tmpl.style));
        list->Bind(wxEVT_LISTBOX, [this, &control](wxCommandEvent&) { TakeSelection(widgets_.at(&control)); });
        widget.window = list;
        break;
    }
    case ControlKind::Icon:
        widget.window = new wxStaticBitmap(window_, id, tmpl.image ? ToBitmap(*tmpl.image) : wxNullBitmap, position);
        break;
    case ControlKind::Animation:
        widget.animation = std::make_unique<WxAnimation>(window_, wxRect(position, size));
        widget.window = widget.animation->Window();
        break;
    }
    Mirror(widgets_.emplace(&control, std::move(widget)).first->second);
}

// Brings a widget to its model's state, writing only what differs, so that calling it again
// changes nothing.
void WxDialogView::Mirror(Widget& widget) {
    Control& model = *widget.model;
    wxWindow* window = widget.window;
    if (window->IsShown() != model.IsWindowVisible()) window->Show(model.IsWindowVisible());
    // IsThisEnabled asks for the widget's own state. IsEnabled would also say no while the whole
    // dialog is disabled, and the comparison would go wrong.
    if (window->IsThisEnabled() != model.IsWindowEnabled()) window->Enable(model.IsWindowEnabled());

    const wxString text = ToWx(model.GetWindowText());
    switch (model.Template().kind) {
    case ControlKind::Edit:
        // ChangeValue sends no text event, so the model's text does not return through TakeText.
        // Leaving an equal text alone keeps the caret where the user has it.
        if (auto* edit = static_cast<wxTextCtrl*>(window); edit->GetValue() != text) edit->ChangeValue(text);
        break;
    case ControlKind::Static:
        if (widget.shownText != model.GetWindowText()) {
            MirrorStatic(static_cast<wxStaticText&>(*window), model);
            widget.shownText = model.GetWindowText();
        }
        break;
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::CheckBox:
        if (window->GetLabel() != text) window->SetLabel(text);
        break;
    case ControlKind::ListBox:
        MirrorList(widget, static_cast<ListBox&>(model));
        break;
    case ControlKind::Animation:
        widget.animation->Mirror(static_cast<Animation&>(model));
        break;
    case ControlKind::Icon:
        break;
    }
}

// Texts wrap at the control's width, as the dialogs were laid out for. The
// toolkit's face is wider than the one they were laid out with, so a label
// of one line is shown whole, at the width it needs.
void WxDialogView::MirrorStatic(wxStaticText& label, const Control& model) {
    const PixelRect rect = renderer_.Units().ToPixels(model.Template().rect);
    const int width = rect.right - rect.left;
    const std::string& text = model.GetWindowText();
    // The model's text is set afresh each time, as Wrap puts line breaks into the label and would
    // otherwise work on its own earlier ones.
    label.SetLabel(ToWx(text));
    // The height is in dialog units. A label 8 units high and 60 pixels wide whose text needs 75
    // pixels becomes 75 wide; one 16 units high, or with a line break in its text, wraps at 60.
    if (text.find('\n') == std::string::npos && model.Template().rect.height < 16)
        label.SetSize(std::max(width, label.GetBestSize().GetWidth()), rect.bottom - rect.top);
    else
        label.Wrap(width);
}

// The list remembers only its last change, so a change can be recorded only if none was missed.
// With listRevision at 7, revision 8 is added to the edits, while revision 9 means one was lost
// and the whole list is set anew.
void WxDialogView::RecordListChange(Widget& widget, ListBox& list) {
    const ListBox::Change& change = list.LastChange();
    if (list.Revision() != widget.listRevision + 1 || change.kind == ListBox::Change::Reset) {
        widget.listRebuild = true;
        widget.listEdits.clear();
    } else if (!widget.listRebuild) {
        // A negative index stands for the selection as a whole, and a deleted item's index now
        // belongs to another row, so neither has a selected state to note. Text and state are read
        // now because later changes may move the item.
        const bool oneItem = change.index >= 0 && change.kind != ListBox::Change::Deleted;
        widget.listEdits.push_back({change.kind, change.index,
                                    change.kind == ListBox::Change::Inserted ? list.GetText(change.index) : std::string(),
                                    oneItem && list.GetSel(change.index)});
    }
    widget.listRevision = list.Revision();
}

void WxDialogView::MirrorList(Widget& widget, ListBox& list) {
    auto* box = static_cast<wxListBox*>(widget.window);
    const auto showSelected = [box](int index, bool selected) {
        if (box->IsSelected(index) == selected) return;
        if (selected) box->SetSelection(index);
        else box->Deselect(index);
    };
    const auto mirrorWholeSelection = [&] {
        for (int i = 0; i < list.GetCount(); ++i) showSelected(i, list.GetSel(i));
    };
    // The model already contains the effect of the waiting edits, so they are dropped here;
    // replaying them would apply them twice.
    if (widget.listRebuild) {
        wxArrayString items;
        for (int i = 0; i < list.GetCount(); ++i) items.Add(ToWx(list.GetText(i)));
        box->Set(items);
        mirrorWholeSelection();
        widget.listRebuild = false;
        widget.listEdits.clear();
        widget.listRevision = list.Revision();
        return;
    }
    if (widget.listEdits.empty()) return;
    // A batch of changes goes in with the list's redraw held, to be drawn once.
    const bool batch = widget.listEdits.size() > 1;
    if (batch) box->Freeze();
    bool wholeSelection = false;
    // Each index counts rows as they were after the edits before it, so the order must be kept:
    // deleting 2 and then 2 again removes what were rows 2 and 3.
    for (const ListEdit& edit : widget.listEdits) {
        switch (edit.kind) {
        case ListBox::Change::Inserted:
            box->Insert(ToWx(edit.text), static_cast<unsigned>(edit.index));
            showSelected(edit.index, edit.selected);
            break;
        case ListBox::Change::Deleted:
            box->Delete(static_cast<unsigned>(edit.index));
            // GTK hands a deleted row's selection on to a neighbour.
            wholeSelection = true;
            break;
        case ListBox::Change::Selection:
            if (edit.index < 0) wholeSelection = true;
            else showSelected(edit.index, edit.selected);
            break;
        // RecordListChange turns a Reset into a rebuild and never stores it as an edit.
        case ListBox::Change::Reset:
            break;
        }
    }
    // Only after the last edit do the widget's rows match the model's, so the row by row
    // comparison has to wait until here.
    if (wholeSelection) mirrorWholeSelection();
    if (batch) box->Thaw();
    widget.listEdits.clear();
}

void WxDialogView::TakeText(Widget& widget) {
    std::string typed = static_cast<wxTextCtrl*>(widget.window)->GetValue().utf8_string();
    takingInput_ = true;
    widget.model->SetWindowText(typed);
    takingInput_ = false;
    // This function's own copy of a password is wiped once the model has the text.
    if (widget.model->Template().style & kPassword) kov::WipeSecret(typed);
}

void WxDialogView::TakeSelection(Widget& widget) {
    // Edits held back go in first, so that row i is the same item in the widget and in the model.
    MirrorStale();
    auto& list = static_cast<ListBox&>(*widget.model);
    auto* box = static_cast<wxListBox*>(widget.window);
    takingInput_ = true;
    if (list.IsMultiSelect()) {
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetSel(i) != box->IsSelected(i)) list.SetSel(i, box->IsSelected(i));
    } else {
        // With no row selected this passes wxNOT_FOUND, which is -1.
        list.SetCurSel(box->GetSelection());
    }
    takingInput_ = false;
    // ControlChanged returned early for these changes and recorded nothing. Without catching up
    // here, the next change would look like one after a gap and force a rebuild.
    widget.listRevision = list.Revision();
}

void WxDialogView::ControlChanged(Control& control) {
    if (takingInput_) return;
    Widget& widget = widgets_.at(&control);
    // Recorded even when the widget has to wait, because the next change overwrites LastChange.
    if (control.Template().kind == ControlKind::ListBox) RecordListChange(widget, static_cast<ListBox&>(control));
    if (InRepaintBurst()) {
        widget.stale = true;
        anyStale_ = true;
        return;
    }
    Mirror(widget);
}

// "Repaint at once", as often as the eye can follow: a few repaints in an
// interval are made at once; while a command asks for more, the widgets
// take the models' changes and paint them together at the first repaint
// of the next interval, or when the window is idle again, so that what is
// shown is never much more than an interval behind.
bool WxDialogView::InRepaintBurst() const {
    // After repaints at 0, 5, 10 and 15 ms, a change at 20 ms is held back, and one at 40 ms is
    // mirrored at once.
    return repaintsInInterval_ >= kRepaintsPerInterval &&
           std::chrono::steady_clock::now() - intervalStart_ < kRepaintInterval;
}

void WxDialogView::MirrorStale() {
    if (!anyStale_) return;
    // Both marks are cleared before the mirroring they stand for, so a change that arrives
    // meanwhile can set them again.
    anyStale_ = false;
    for (auto& [control, widget] : widgets_) {
        if (!widget.stale) continue;
        widget.stale = false;
        Mirror(widget);
    }
}

void WxDialogView::RepaintNow(Control& control) {
    wxWindow* window = widgets_.at(&control).window;
    // Comes before the limit is checked, so a repaint that is refused below still leaves the
    // widget marked for the event loop to paint.
    window->Refresh();
    const auto now = std::chrono::steady_clock::now();
    if (now - intervalStart_ >= kRepaintInterval) {
        intervalStart_ = now;
        repaintsInInterval_ = 0;
    }
    if (repaintsInInterval_ == kRepaintsPerInterval) return;
    ++repaintsInInterval_;
    MirrorStale();
    renderer_.PaintPendingWindows();
    window->Update();
}

void WxDialogView::Show(bool visible) {
    // Centred only the first time, so a dialog hidden and shown again stays where the user moved
    // it.
    if (visible && !placed_) {
        if (window_->GetParent()) window_->CentreOnParent();
        else window_->CentreOnScreen();
        placed_ = true;
    }
    window_->Show(visible);
}

void WxDialogView::RunModal() { window_->ShowModal(); }

void WxDialogView::EndModal() {
    // The toolkit allows EndModal only on a dialog that runs modally; another is just hidden. The
    // return code does not matter, as RunModal drops it.
    if (window_->IsModal()) window_->EndModal(wxID_CANCEL);
    else window_->Hide();
}

void WxDialogView::IconChanged() {
    wxIconBundle icons;
    for (const bool big : {true, false})
        if (const Image* icon = dialog_.GetIcon(big)) icons.AddIcon(ToIcon(*icon));
    // With neither a big nor a small icon, the window keeps the icons it has.
    if (!icons.IsEmpty()) window_->SetIcons(icons);
}

// The widget's client area in the dialog's client coordinates, leaving out any border: this is
// where a control's drawing falls on the dialog's own paint context.
wxRect WxDialogView::ClientAreaOf(const Control& control) const {
    const wxWindow* window = widgets_.at(&control).window;
    return wxRect(window->GetPosition() + window->GetClientAreaOrigin(), window->GetClientSize());
}

std::unique_ptr<DrawingSurface> WxDialogView::GetSurface(const Control* control) {
    if (!paintContext_) throw std::logic_error("a window is drawn on only while it paints");
    const wxRect area = control ? ClientAreaOf(*control) : wxRect(wxPoint(0, 0), window_->GetClientSize());
    return std::make_unique<WxSurface>(*paintContext_, area);
}

PixelRect WxDialogView::GetClientRect(const Control* control) {
    const wxSize size = control ? widgets_.at(control).window->GetClientSize() : window_->GetClientSize();
    return {0, 0, size.GetWidth(), size.GetHeight()};
}

wxWindow* WxDialogView::WidgetOf(int controlId) const {
    // The map is ordered by address, so among controls that share an id it is not settled which
    // one is found.
    for (const auto& [control, widget] : widgets_)
        if (control->GetDlgCtrlID() == controlId) return widget.window;
    return nullptr;
}

void WxDialogView::OnPaint() {
    wxPaintDC context(window_);
    // Points to a local object, so it is cleared before that goes; a surface from GetSurface is
    // for use within this paint only.
    paintContext_ = &context;
    dialog_.OnPaint();
    paintContext_ = nullptr;
    ++paintCount_;
}

// Commands run one at a time, as they would from one message queue: one
// that arrives while another runs (the close box while a job works) waits
// for it, and is dropped if that one ended the dialog.
void WxDialogView::Dispatch(std::function<void()> command) {
    if (dispatching_) {
        waitingCommands_.push_back(std::move(command));
        return;
    }
    // A command may destroy this view. The local copy keeps the flag readable afterwards, and the
    // loop tests it before it touches dialog_.
    const std::shared_ptr<bool> alive = alive_;
    dispatching_ = true;
    command();
    while (*alive && dialog_.IsOpen() && !waitingCommands_.empty()) {
        // Taken out of the queue before it runs, since a command can add others to the queue or
        // destroy it along with the view.
        const std::function<void()> next = std::move(waitingCommands_.front());
        waitingCommands_.pop_front();
        next();
    }
    if (!*alive) return;
    waitingCommands_.clear();
    dispatching_ = false;
}

void WxDialogView::DispatchCommand(int id) {
    Dispatch([this, id] { dialog_.OnCommand(id); });
}

// Escape is Cancel; Enter is the default button's command, even when that
// button is hidden, unless the focus is on another push button, which then
// takes it itself.
void WxDialogView::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) {
        const wxWindow* cancel = WidgetOf(IDCANCEL);
        // A disabled Cancel button makes Escape do nothing, while a dialog without such a button
        // still gets the command.
        if (!cancel || cancel->IsThisEnabled()) DispatchCommand(IDCANCEL);
        return;
    }
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !dynamic_cast<wxButton*>(wxWindow::FindFocus())) {
        for (const auto& [control, widget] : widgets_) {
            // The model's enabled state counts here, as the widget may still be stale. Returning
            // without Skip keeps the key from also reaching the focused widget.
            if (control->Template().kind != ControlKind::DefPushButton || !control->IsWindowEnabled()) continue;
            DispatchCommand(control->GetDlgCtrlID());
            return;
        }
    }
    event.Skip();
}

// The window menu belongs to the window manager, so the dialog's own items
// of it (the About item) are offered as the dialog's context menu: a right
// click on the dialog, or the menu key.
void WxDialogView::OnContextMenu(wxContextMenuEvent& event) {
    wxMenu menu;
    for (const SystemMenuItem& item : dialog_.SystemMenu()) {
        // Command 0 is a separator, left out while the menu is empty: a separator followed by
        // About gives a menu of About alone.
        if (item.command != 0) menu.Append(item.command, ToWx(item.text));
        else if (menu.GetMenuItemCount() > 0) menu.AppendSeparator();
    }
    if (menu.GetMenuItemCount() == 0) {
        event.Skip();
        return;
    }
    const int chosen = window_->GetPopupMenuSelectionFromUser(menu);
    // Goes through Dispatch like the buttons, so it waits for a command that is still running.
    // Dismissing the menu gives wxID_NONE and sends nothing.
    if (chosen != wxID_NONE) Dispatch([this, chosen] { dialog_.OnSysCommand(chosen); });
}

}  // namespace ui
