/*
 * Runs a dialog on control models that exist before its window and outlive it. The constructor
 * builds them from the template; DoModal or Create calls OnInitDialog on them and then asks the
 * current renderer for a view. While there is a view, model changes are forwarded to it, and
 * commands come back through OnCommand. Without one, changes simply stay in the models, but asking
 * for a drawing surface throws.
 */
#include "ui/Dialog.h"

#include <stdexcept>

#include "util/CardNumberMask.h"
#include "util/FileError.h"
#include "ui/Animation.h"

namespace ui {

Dialog::Dialog(const DialogTemplate& tmpl) : tmpl_(tmpl) {
    for (const ControlTemplate& c : tmpl.controls) {
        std::unique_ptr<Control> control;
        if (c.kind == ControlKind::ListBox) control = std::make_unique<ListBox>(c, *this);
        else if (c.kind == ControlKind::Animation) control = std::make_unique<Animation>(c, *this);
        else control = std::make_unique<Control>(c, *this);
        // Id -1 may occur many times, so those controls go in a list. Other ids must be unique: a
        // second control with the same id would replace the first.
        if (c.id == -1) unnamed_.push_back(std::move(control));
        else controls_[c.id] = std::move(control);
    }
}

Dialog::~Dialog() = default;

int Dialog::DoModal() {
    open_ = true;
    modal_ = true;
    result_ = IDCANCEL;
    OnInitDialog();
    // OnInitDialog may already have called EndDialog; then no window is made and its result is
    // returned.
    if (open_) {
        view_ = CurrentRenderer().CreateView(*this, nullptr);
        if (!view_) {
            open_ = false;
            modal_ = false;
            return -1;
        }
        visible_ = true;
        view_->Show(true);
        CurrentRenderer().RunModal(*this, *view_);
        view_.reset();
        visible_ = false;
    }
    modal_ = false;
    return result_;
}

bool Dialog::Create(Dialog* owner) {
    open_ = true;
    modal_ = false;
    OnInitDialog();
    view_ = CurrentRenderer().CreateView(*this, owner ? owner->view_.get() : nullptr);
    if (!view_) open_ = false;
    return view_ != nullptr;
}

void Dialog::DestroyWindow() {
    view_.reset();
    visible_ = false;
    open_ = false;
}

void Dialog::ShowWindow(bool show) {
    visible_ = show;
    if (view_) view_->Show(show);
}

void Dialog::EndDialog(int result) {
    result_ = result;
    open_ = false;
    // A modal dialog stays marked visible until RunModal returns and DoModal clears the flag. A
    // modeless one has no such step, and keeps its view until DestroyWindow.
    if (!modal_) visible_ = false;
    if (view_) view_->EndModal();
}

void Dialog::SetIcon(const Image* icon, bool bigIcon) {
    (bigIcon ? bigIcon_ : smallIcon_) = icon;
    if (view_) view_->IconChanged();
}

DialogView& Dialog::View() {
    if (!view_) throw std::logic_error("dialog " + std::to_string(tmpl_.id) + " has no window");
    return *view_;
}

std::unique_ptr<DrawingSurface> Dialog::GetDC() { return View().GetSurface(nullptr); }

PixelRect Dialog::GetClientRect() { return View().GetClientRect(nullptr); }

void Dialog::OnCommand(int id) {
    try {
        // A registered handler wins over the defaults, so one for IDOK replaces the call to OnOK.
        // An id with neither is ignored, and exceptions other than FileError pass through to the
        // caller.
        if (const auto handler = handlers_.find(id); handler != handlers_.end()) handler->second();
        else if (id == IDOK) OnOK();
        else if (id == IDCANCEL) OnCancel();
    } catch (const kov::FileError& error) {
        ReportFileError(error);
    }
}

void Dialog::OnSysCommand(int) {}

Control& Dialog::Item(int id) {
    const auto found = controls_.find(id);
    if (found == controls_.end()) throw std::out_of_range("dialog has no control " + std::to_string(id));
    return *found->second;
}

// Throws std::bad_cast when the control is not a list box, and std::out_of_range when the id is
// unknown.
ListBox& Dialog::List(int id) { return dynamic_cast<ListBox&>(Item(id)); }

std::vector<Control*> Dialog::Controls() const {
    std::vector<Control*> all;
    // unnamed_ was filled in template order, so stepping through it alongside the template pairs
    // each -1 entry with its own control.
    auto unnamed = unnamed_.begin();
    for (const ControlTemplate& c : tmpl_.controls)
        all.push_back(c.id == -1 ? (unnamed++)->get() : controls_.at(c.id).get());
    return all;
}

int Dialog::MessageBox(const std::string& text, unsigned type) {
    return CurrentRenderer().MessageBox(text, ApplicationTitle(), type);
}

void Dialog::OnCommandId(int id, std::function<void()> handler) { handlers_[id] = std::move(handler); }

void Dialog::AppendSystemMenuItem(int command, const std::string& text) { systemMenu_.push_back({command, text}); }

void Dialog::ControlChanged(Control& control) {
    if (view_) view_->ControlChanged(control);
}

void Dialog::RepaintNow(Control& control) {
    if (view_) view_->RepaintNow(control);
}

std::unique_ptr<DrawingSurface> Dialog::GetSurface(Control& control) { return View().GetSurface(&control); }

PixelRect Dialog::GetClientRect(Control& control) { return View().GetClientRect(&control); }

// The message names a file of the drive: a card number in its name is masked.
void ReportFileError(const std::exception& error) {
    CurrentRenderer().MessageBox(kov::MaskedCardNumbers(error.what()), ApplicationTitle(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace ui
