#pragma once

#include <string>

#include "ui/DialogTemplate.h"

namespace ui {

class Control;

// Told of every change of a control's state, so that a window can mirror it.
class ControlObserver {
public:
    virtual ~ControlObserver() = default;
    virtual void ControlChanged(Control& control) = 0;
    // "Repaint at once": the window shows the control's state before the
    // caller goes on.
    virtual void RepaintNow(Control& control) = 0;
};

// State of one control of a dialog: text, visibility, enabled state.
class Control {
public:
    Control(const ControlTemplate& tmpl, ControlObserver& observer);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int GetDlgCtrlID() const { return tmpl_.id; }
    const ControlTemplate& Template() const { return tmpl_; }

    const std::string& GetWindowText() const { return text_; }
    void SetWindowText(const std::string& text);
    bool IsWindowVisible() const { return visible_; }
    void ShowWindow(bool show);
    bool IsWindowEnabled() const { return enabled_; }
    void EnableWindow(bool enable);

    // Marks the control for repainting; nothing reaches the screen until the
    // window gets to it, or UpdateWindow asks for it at once.
    void Invalidate() { Changed(); }
    void UpdateWindow() { observer_.RepaintNow(*this); }

protected:
    void Changed() { observer_.ControlChanged(*this); }

private:
    const ControlTemplate& tmpl_;
    ControlObserver& observer_;
    std::string text_;
    bool visible_;
    bool enabled_;
};

using Edit = Control;
using Static = Control;
using Button = Control;

}  // namespace ui
