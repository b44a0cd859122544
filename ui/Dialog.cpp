#include "ui/Dialog.h"

#include <stdexcept>

#include "platform/FileError.h"

namespace ui {

Dialog::Dialog(const DialogTemplate& tmpl) : tmpl_(tmpl) {
    for (const ControlTemplate& c : tmpl.controls) {
        std::unique_ptr<Control> control;
        if (c.kind == ControlKind::ListBox) control = std::make_unique<ListBox>(c, *this);
        else control = std::make_unique<Control>(c, *this);
        if (c.id == -1) unnamed_.push_back(std::move(control));
        else controls_[c.id] = std::move(control);
    }
}

Dialog::~Dialog() = default;

int Dialog::DoModal() {
    open_ = true;
    result_ = IDCANCEL;
    OnInitDialog();
    if (open_) {
        view_ = CurrentRenderer().CreateView(*this);
        if (!view_) {
            open_ = false;
            return -1;
        }
        visible_ = true;
        view_->Show(true);
        CurrentRenderer().RunModal(*this, *view_);
        view_.reset();
        visible_ = false;
    }
    return result_;
}

bool Dialog::Create() {
    open_ = true;
    OnInitDialog();
    view_ = CurrentRenderer().CreateView(*this);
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
    if (view_) view_->EndModal();
}

void Dialog::OnCommand(int id) {
    try {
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

ListBox& Dialog::List(int id) { return dynamic_cast<ListBox&>(Item(id)); }

std::vector<Control*> Dialog::Controls() const {
    std::vector<Control*> all;
    for (const auto& [id, control] : controls_) all.push_back(control.get());
    for (const auto& control : unnamed_) all.push_back(control.get());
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

void ReportFileError(const std::exception& error) {
    CurrentRenderer().MessageBox(error.what(), ApplicationTitle(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace ui
