#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/DialogTemplate.h"
#include "ui/ListBox.h"
#include "ui/Renderer.h"

namespace ui {

struct SystemMenuItem {
    int command = 0;  // 0: a separator
    std::string text;
};

// A dialog built from its template: the control models, command routing by
// control id, and the modal and modeless lives. OnInitDialog runs on the
// models first; a renderer makes a window only for a dialog still open after it.
class Dialog : public ControlObserver {
public:
    explicit Dialog(const DialogTemplate& tmpl);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    const DialogTemplate& Template() const { return tmpl_; }

    // Modal run; returns the result given to EndDialog.
    int DoModal();
    // Modeless creation, owned by another dialog's window or by none: the
    // window exists, hidden unless shown.
    bool Create(Dialog* owner = nullptr);
    void DestroyWindow();
    bool HasWindow() const { return view_ != nullptr; }
    void ShowWindow(bool show);
    bool IsWindowVisible() const { return visible_; }

    // Ends a modal run with the result; a modeless window hides.
    void EndDialog(int result);
    bool IsOpen() const { return open_; }

    // The window's icons, large and small; null until set.
    void SetIcon(const Image* icon, bool bigIcon);
    const Image* GetIcon(bool bigIcon) const { return bigIcon ? bigIcon_ : smallIcon_; }

    // A drawing surface on the dialog's client area, and that area. Surfaces
    // are drawn on while the window paints (OnPaint).
    std::unique_ptr<DrawingSurface> GetDC();
    PixelRect GetClientRect();

    // A command from a control (a button press) or the keyboard: 1 is OK,
    // 2 is Cancel. A file error raised by the handler is shown in the
    // standard error box, and the dialog goes on.
    void OnCommand(int id);
    virtual void OnSysCommand(int command);
    const std::vector<SystemMenuItem>& SystemMenu() const { return systemMenu_; }

    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // Called by the window whenever it paints, after the framework has
    // painted its background.
    virtual void OnPaint() {}

    Control& Item(int id);
    ListBox& List(int id);
    // Every control, in the template's order (the tab order).
    std::vector<Control*> Controls() const;

    int MessageBox(const std::string& text, unsigned type = MB_OK);

protected:
    void OnCommandId(int id, std::function<void()> handler);
    void AppendSystemMenuItem(int command, const std::string& text);

private:
    void ControlChanged(Control& control) override;
    void RepaintNow(Control& control) override;
    std::unique_ptr<DrawingSurface> GetSurface(Control& control) override;
    PixelRect GetClientRect(Control& control) override;
    DialogView& View();

    const DialogTemplate& tmpl_;
    std::map<int, std::unique_ptr<Control>> controls_;
    std::vector<std::unique_ptr<Control>> unnamed_;
    std::map<int, std::function<void()>> handlers_;
    std::vector<SystemMenuItem> systemMenu_;
    std::unique_ptr<DialogView> view_;
    const Image* bigIcon_ = nullptr;
    const Image* smallIcon_ = nullptr;
    bool open_ = false;
    bool modal_ = false;
    bool visible_ = false;
    int result_ = IDCANCEL;
};

// Shows a file error as the framework's standard error box does.
void ReportFileError(const std::exception& error);

}  // namespace ui
