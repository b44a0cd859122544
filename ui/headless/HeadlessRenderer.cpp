/*
 * Runs dialogs against records in memory instead of a window system. QueueModal files a script
 * under a template id, and RunModal takes the oldest one for that id and lets it act on the
 * dialog. The views react to nothing, but the surfaces they hand out all write into the renderer's
 * one drawing list, so the renderer must outlive its views and their surfaces.
 */
#include "ui/headless/HeadlessRenderer.h"

#include "ui/Dialog.h"
#include "ui/DialogUnits.h"
#include "ui/headless/RecordingSurface.h"

namespace ui {
namespace {

// The base units of MS Sans Serif 8, the dialogs' own font.
const DialogUnits kUnits(6, 13);

class HeadlessView : public DialogView {
public:
    HeadlessView(const Dialog& dialog, std::vector<std::string>& drawing) : dialog_(dialog), drawing_(drawing) {}

    void Show(bool) override {}
    void ControlChanged(Control&) override {}
    void RepaintNow(Control&) override {}
    void EndModal() override {}
    void IconChanged() override {}

    std::unique_ptr<DrawingSurface> GetSurface(const Control* control) override {
        const std::string area = control ? "control " + std::to_string(control->GetDlgCtrlID())
                                         : "dialog " + std::to_string(dialog_.Template().id);
        return std::make_unique<RecordingSurface>(area, drawing_);
    }

    PixelRect GetClientRect(const Control* control) override {
        // Only the size is taken from the control's rectangle; its place in the dialog is dropped,
        // as client coordinates start at 0, 0.
        if (control) {
            const Rect& r = control->Template().rect;
            return {0, 0, kUnits.ToPixelsX(r.width), kUnits.ToPixelsY(r.height)};
        }
        return {0, 0, kUnits.ToPixelsX(dialog_.Template().width), kUnits.ToPixelsY(dialog_.Template().height)};
    }

private:
    const Dialog& dialog_;
    std::vector<std::string>& drawing_;
};

}  // namespace

void HeadlessRenderer::QueueModal(int templateId, Script script) {
    scripts_[templateId].push_back(std::move(script));
}

std::unique_ptr<DialogView> HeadlessRenderer::CreateView(Dialog& dialog, DialogView*) {
    if (!canShowWindows_) return nullptr;
    return std::make_unique<HeadlessView>(dialog, drawing_);
}

void HeadlessRenderer::RunModal(Dialog& dialog, DialogView&) {
    const int id = dialog.Template().id;
    modalsRun_.push_back(id);
    // For a template without scripts this makes an empty queue, and the dialog goes straight to
    // the cancel below.
    auto& queue = scripts_[id];
    if (!queue.empty()) {
        // Taken off the queue before it runs, so a script that opens the same template again gets
        // the next script and not itself.
        Script script = std::move(queue.front());
        queue.pop_front();
        script(dialog);
    }
    // A script may have ended the dialog already; the check keeps its result from being followed
    // by a cancel.
    if (dialog.IsOpen()) dialog.OnCommand(IDCANCEL);
}

int HeadlessRenderer::MessageBox(const std::string& text, const std::string& caption, unsigned) {
    messages_.push_back({text, caption});
    return IDOK;
}

}  // namespace ui
