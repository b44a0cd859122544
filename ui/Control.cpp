#include "ui/Control.h"

namespace ui {

Control::Control(const ControlTemplate& tmpl, ControlObserver& observer)
    : tmpl_(tmpl),
      observer_(observer),
      text_(tmpl.text),
      visible_((tmpl.style & kHidden) == 0),
      enabled_((tmpl.style & kDisabled) == 0) {}

void Control::SetWindowText(const std::string& text) {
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
