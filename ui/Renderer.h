#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/DialogTemplate.h"
#include "ui/DrawingSurface.h"

namespace ui {

class Control;
class Dialog;

// The window of one dialog, as a renderer shows it.
class DialogView {
public:
    virtual ~DialogView() = default;  // destroys the window
    virtual void Show(bool visible) = 0;
    virtual void ControlChanged(Control& control) = 0;
    virtual void RepaintNow(Control& control) = 0;
    // The dialog has ended: a modal loop running for it returns, a modeless
    // window hides.
    virtual void EndModal() = 0;
    virtual void IconChanged() = 0;
    // The client area of the dialog (control null) or of one of its
    // controls: a surface to draw on while the dialog paints, and its size.
    virtual std::unique_ptr<DrawingSurface> GetSurface(const Control* control) = 0;
    virtual PixelRect GetClientRect(const Control* control) = 0;
};

// Message box buttons and icons, and the answers.
enum MessageBoxType : unsigned { MB_OK = 0, MB_ICONEXCLAMATION = 0x30 };

// Makes dialogs visible: real windows, or none in tests and on a machine
// without a display.
class Renderer {
public:
    virtual ~Renderer() = default;
    // False when no window can be shown (no display to show it on).
    virtual bool CanShowWindows() = 0;
    // The window of a dialog, owned by another dialog's window or by none;
    // null when it cannot be created.
    virtual std::unique_ptr<DialogView> CreateView(Dialog& dialog, DialogView* owner) = 0;
    // Runs until the dialog has ended.
    virtual void RunModal(Dialog& dialog, DialogView& view) = 0;
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned type) = 0;
};

Renderer& CurrentRenderer();
void SetRenderer(Renderer* renderer);

// The application's title, the caption of every message box.
const std::string& ApplicationTitle();
void SetApplicationTitle(std::string title);

// Standard error, for a message box that no window can show: the program
// sets the writer (its platform's, which gives each line its priority where
// that is the journal); without one the text goes to std::cerr.
void WriteErrorOutput(const std::string& text);
void SetErrorOutput(std::function<void(const std::string&)> write);

}  // namespace ui
