#pragma once

#include <memory>
#include <string>

#include "ui/DialogTemplate.h"
#include "ui/DrawingSurface.h"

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
    // Where the control's client area is drawn, and its size in pixels.
    virtual std::unique_ptr<DrawingSurface> GetSurface(Control& control) = 0;
    virtual PixelRect GetClientRect(Control& control) = 0;
};

// State of one control of a dialog: text, visibility, enabled state. The
// text of a password edit is wiped from memory whenever it is replaced.
class Control {
public:
    Control(const ControlTemplate& tmpl, ControlObserver& observer);
    virtual ~Control();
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

    // A drawing surface on the control's client area, and that area, origin
    // at its top left corner.
    std::unique_ptr<DrawingSurface> GetDC() { return observer_.GetSurface(*this); }
    PixelRect GetClientRect() { return observer_.GetClientRect(*this); }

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
