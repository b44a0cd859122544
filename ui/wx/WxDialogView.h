#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "ui/ListBox.h"
#include "ui/Renderer.h"
#include "ui/wx/WxAnimation.h"

class wxDC;
class wxStaticText;
class wxKeyEvent;
class wxContextMenuEvent;

namespace ui {

class WxRenderer;

// The window of one dialog: a toolkit dialog with one widget per control,
// placed from the template in dialog units. Widgets mirror their control
// models; what the user types or selects goes back into the models, and
// commands (buttons, Enter, Escape, the close box, the About item of the
// context menu) go to the dialog, one at a time.
class WxDialogView : public DialogView {
public:
    WxDialogView(WxRenderer& renderer, Dialog& dialog, wxWindow* owner);
    ~WxDialogView() override;
    WxDialogView(const WxDialogView&) = delete;
    WxDialogView& operator=(const WxDialogView&) = delete;

    void Show(bool visible) override;
    void ControlChanged(Control& control) override;
    void RepaintNow(Control& control) override;
    void EndModal() override;
    void IconChanged() override;
    std::unique_ptr<DrawingSurface> GetSurface(const Control* control) override;
    PixelRect GetClientRect(const Control* control) override;

    void RunModal();
    Dialog& Model() const { return dialog_; }
    wxDialog* Window() const { return window_; }
    // The widget of a control; null for an unknown id.
    wxWindow* WidgetOf(int controlId) const;
    // How many times the window has painted.
    int PaintCount() const { return paintCount_; }

private:
    // One change of a list's items or selection, as it was made.
    struct ListEdit {
        ListBox::Change::Kind kind;
        int index;
        std::string text;
        bool selected;
    };
    struct Widget {
        Control* model = nullptr;
        wxWindow* window = nullptr;
        std::unique_ptr<WxAnimation> animation;
        // A list's changes not yet applied to its widget, in order, up to
        // the list's revision listRevision; or the whole list to be set anew.
        long listRevision = -1;
        std::vector<ListEdit> listEdits;
        bool listRebuild = true;
        // The model changed while the window was being repainted in a burst:
        // the widget takes it at the next repaint.
        bool stale = false;
        // A static's text as last shown: wrapping rewrites the label.
        std::optional<std::string> shownText;
    };

    void CreateWidget(Control& control);
    void Mirror(Widget& widget);
    void MirrorStale();
    bool InRepaintBurst() const;
    void MirrorStatic(wxStaticText& label, const Control& model);
    void RecordListChange(Widget& widget, ListBox& list);
    void MirrorList(Widget& widget, ListBox& list);
    void TakeText(Widget& widget);
    void TakeSelection(Widget& widget);
    void Dispatch(std::function<void()> command);
    void DispatchCommand(int id);
    void OnCharHook(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnPaint();
    wxRect ClientAreaOf(const Control& control) const;

    WxRenderer& renderer_;
    Dialog& dialog_;
    wxDialog* window_;
    std::map<const Control*, Widget> widgets_;
    // Set while the user's input goes into a model, so that the change is
    // not mirrored back into the widget it came from.
    bool takingInput_ = false;
    bool dispatching_ = false;
    std::deque<std::function<void()>> waitingCommands_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    wxDC* paintContext_ = nullptr;
    bool placed_ = false;
    int paintCount_ = 0;
    // The immediate repaints of the current interval, and whether some
    // widget waits for the next one.
    std::chrono::steady_clock::time_point intervalStart_;
    int repaintsInInterval_ = 0;
    bool anyStale_ = false;
};

}  // namespace ui
