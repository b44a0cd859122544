#include "ui/headless/HeadlessRenderer.h"

#include "ui/Dialog.h"

namespace ui {
namespace {

class HeadlessView : public DialogView {
public:
    void Show(bool) override {}
    void ControlChanged(Control&) override {}
    void RepaintNow(Control&) override {}
    void EndModal() override {}
};

}  // namespace

void HeadlessRenderer::QueueModal(int templateId, Script script) {
    scripts_[templateId].push_back(std::move(script));
}

std::unique_ptr<DialogView> HeadlessRenderer::CreateView(Dialog&) { return std::make_unique<HeadlessView>(); }

void HeadlessRenderer::RunModal(Dialog& dialog, DialogView&) {
    const int id = dialog.Template().id;
    modalsRun_.push_back(id);
    auto& queue = scripts_[id];
    if (!queue.empty()) {
        Script script = std::move(queue.front());
        queue.pop_front();
        script(dialog);
    }
    if (dialog.IsOpen()) dialog.OnCommand(IDCANCEL);
}

int HeadlessRenderer::MessageBox(const std::string& text, const std::string& caption, unsigned) {
    messages_.push_back({text, caption});
    return IDOK;
}

}  // namespace ui
