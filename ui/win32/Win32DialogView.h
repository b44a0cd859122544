#pragma once

#include <map>
#include <memory>
#include <vector>

#include "ui/Renderer.h"
#include "ui/win32/ClipWindow.h"
#include "ui/win32/WindowsApi.h"

namespace ui {

class ListBox;
class Win32Renderer;

// The window of one dialog: a Win32 dialog made from the dialog's template,
// one system control per control model. Controls mirror their models; what
// the user types or selects goes back into the models, and commands
// (buttons, Enter, Escape, the close box, the dialog's items of the system
// menu) go to the dialog. A command runs to its end before the next message
// is looked at, so input given meanwhile waits in the queue.
class Win32DialogView : public DialogView {
public:
    Win32DialogView(Win32Renderer& renderer, Dialog& dialog, HWND owner);
    ~Win32DialogView() override;
    Win32DialogView(const Win32DialogView&) = delete;
    Win32DialogView& operator=(const Win32DialogView&) = delete;

    void Show(bool visible) override;
    void ControlChanged(Control& control) override;
    void RepaintNow(Control& control) override;
    void EndModal() override;
    void IconChanged() override;
    std::unique_ptr<DrawingSurface> GetSurface(const Control* control) override;
    PixelRect GetClientRect(const Control* control) override;

    // The dialog's own message loop, until the dialog ends; the other
    // dialogs take no input meanwhile.
    void RunModal();
    bool InModalLoop() const { return modal_; }
    Dialog& Model() const { return dialog_; }
    // Null when the window could not be made.
    HWND Window() const { return window_; }
    // The window of a control; null for an unknown id.
    HWND WindowOf(int controlId) const;
    // How many times the dialog has painted.
    int PaintCount() const { return paintCount_; }

private:
    struct Widget {
        Control* model = nullptr;
        HWND window = nullptr;
        std::unique_ptr<ClipWindow> clip;
        long listRevision = -1;
    };

    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND window);
    void AddSystemMenuItems();
    void Mirror(Widget& widget);
    void FitLabel(const Widget& widget);
    void MirrorList(Widget& widget, ListBox& list);
    void TakeText(Widget& widget);
    void TakeSelection(Widget& widget);
    void Command(int id, int code, HWND from);
    bool SystemCommand(WPARAM command);
    void Paint();

    Win32Renderer& renderer_;
    Dialog& dialog_;
    HWND window_ = nullptr;
    std::map<const Control*, Widget> widgets_;
    // Set while a model's state goes into its window, or the user's input
    // into a model, so that neither comes back as a change.
    bool mirroring_ = false;
    bool takingInput_ = false;
    bool modal_ = false;
    bool ended_ = false;
    HDC paintContext_ = nullptr;
    int paintCount_ = 0;
    HICON windowIcons_[2] = {nullptr, nullptr};  // big, small
    std::vector<HICON> controlIcons_;
};

}  // namespace ui
