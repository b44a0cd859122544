#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/Renderer.h"

namespace ui {

// Dialogs with no window at all. Tests drive a modal dialog through its
// models with a script queued for its template; a dialog left open by its
// script (or with none) is cancelled. Message boxes are recorded and
// answered with OK; what dialogs draw is written down (RecordingSurface).
// Client areas are measured in the units of an 8-point dialog font.
class HeadlessRenderer : public Renderer {
public:
    using Script = std::function<void(Dialog&)>;

    struct Message {
        std::string text;
        std::string caption;
    };

    void QueueModal(int templateId, Script script);
    const std::vector<Message>& Messages() const { return messages_; }
    // Templates of the modal dialogs run so far, in order.
    const std::vector<int>& ModalsRun() const { return modalsRun_; }
    const std::vector<std::string>& Drawing() const { return drawing_; }
    void ClearDrawing() { drawing_.clear(); }
    // Behaves as a machine with no display when set to false.
    void SetCanShowWindows(bool can) { canShowWindows_ = can; }

    bool CanShowWindows() override { return canShowWindows_; }
    std::unique_ptr<DialogView> CreateView(Dialog& dialog, DialogView* owner) override;
    void RunModal(Dialog& dialog, DialogView& view) override;
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;

private:
    std::map<int, std::deque<Script>> scripts_;
    std::vector<Message> messages_;
    std::vector<int> modalsRun_;
    std::vector<std::string> drawing_;
    bool canShowWindows_ = true;
};

}  // namespace ui
