#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Renderer.h"

// The Win32 handle types, so that users of the renderer need no <windows.h>.
struct HINSTANCE__;
struct HWND__;
struct tagMSG;

namespace ui {

class Win32DialogView;

// Native Win32 dialogs, made by the system's dialog manager from in-memory
// templates of the dialogs' own templates: Windows lays them out in dialog
// units of the template's font and handles Enter, Escape, Tab and the close
// box as in any Windows dialog. A run that shows no window never makes one,
// so it works where there is no display.
class Win32Renderer : public Renderer {
public:
    Win32Renderer();
    ~Win32Renderer() override;
    Win32Renderer(const Win32Renderer&) = delete;
    Win32Renderer& operator=(const Win32Renderer&) = delete;

    // Tries once whether a window can be made: not without a display.
    bool CanShowWindows() override;
    std::unique_ptr<DialogView> CreateView(Dialog& dialog, DialogView* owner) override;
    void RunModal(Dialog& dialog, DialogView& view) override;
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;

    HINSTANCE__* Instance() const { return instance_; }
    // Gives a message for one of the dialogs to that dialog's keyboard
    // handling; false when it is for none of them or the dialog left it.
    bool RouteDialogMessage(tagMSG& message) const;

    // The windows there are, in the order they were made.
    const std::vector<Win32DialogView*>& Views() const { return views_; }
    Win32DialogView* ViewOf(const Dialog& dialog) const;
    Win32DialogView* ViewOfWindow(HWND__* window) const;
    void Register(Win32DialogView* view);
    void Unregister(Win32DialogView* view);

private:
    bool Start();
    HWND__* TopWindow() const;

    enum class State { NotStarted, Running, Failed } state_ = State::NotStarted;
    HINSTANCE__* instance_;
    bool shownAny_ = false;
    std::vector<Win32DialogView*> views_;
};

}  // namespace ui
