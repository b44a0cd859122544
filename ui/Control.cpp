/*
 * Holds a control's text and flags and notifies the observer after each change, so the observer
 * reads the new state.
 */
#include "ui/Control.h"

#include "util/WipeSecret.h"

namespace ui {

Control::Control(const ControlTemplate& tmpl, ControlObserver& observer)
    : tmpl_(tmpl),
      observer_(observer),
      text_(tmpl.text),
      visible_((tmpl.style & kHidden) == 0),
      enabled_((tmpl.style & kDisabled) == 0) {}

Control::~Control() {
    if (tmpl_.style & kPassword) kov::WipeSecret(text_);
}

void Control::SetWindowText(const std::string& text) {
    // Wiped before the assignment, which may free the old buffer with the password still in it.
    if (tmpl_.style & kPassword) kov::WipeSecret(text_);
    text_ = text;
    Changed();
}

void Control::ShowWindow(bool show) {
    visible_ = show;
    Changed();
}

void Control::EnableWindow(bool enable) {
    enabled_ = enable;
    Changed();
}

}  // namespace ui
