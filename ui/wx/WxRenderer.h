#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/DialogUnits.h"
#include "ui/Renderer.h"

class wxWindow;

namespace ui {

class WxDialogView;

// Real windows through wxWidgets (GTK 3 on X11). The toolkit starts when the
// first window is asked for, so a run that shows none never needs a display,
// and ends with the renderer. Dialog units are those of the toolkit's default
// GUI font.
class WxRenderer : public Renderer {
public:
    WxRenderer();
    ~WxRenderer() override;
    WxRenderer(const WxRenderer&) = delete;
    WxRenderer& operator=(const WxRenderer&) = delete;

    bool CanShowWindows() override;
    std::unique_ptr<DialogView> CreateView(Dialog& dialog, DialogView* owner) override;
    void RunModal(Dialog& dialog, DialogView& view) override;
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;

    const DialogUnits& Units() const { return *units_; }
    // Lets the toolkit paint what waits to be painted, while the dialog's
    // thread is inside a command; the user's input waits until it is done.
    void PaintPendingWindows();

    // The windows there are, in the order they were made.
    const std::vector<WxDialogView*>& Views() const { return views_; }
    WxDialogView* ViewOf(const Dialog& dialog) const;
    void Register(WxDialogView* view);
    void Unregister(WxDialogView* view);

private:
    bool StartToolkit();
    wxWindow* TopWindow() const;

    enum class State { NotStarted, Running, Failed } state_ = State::NotStarted;
    std::optional<DialogUnits> units_;
    std::vector<WxDialogView*> views_;
};

}  // namespace ui
