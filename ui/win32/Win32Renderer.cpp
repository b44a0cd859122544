#include "ui/win32/Win32Renderer.h"

#include <algorithm>

#include "ui/Dialog.h"
#include "ui/win32/ClipWindow.h"
#include "ui/win32/Win32DialogView.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"

namespace ui {

Win32Renderer::Win32Renderer() : instance_(GetModuleHandleW(nullptr)) {}

Win32Renderer::~Win32Renderer() = default;

// Without a display every window creation fails at once, so one hidden
// window made and destroyed tells. Wine on a machine without an X display
// behaves so.
bool Win32Renderer::Start() {
    if (state_ != State::NotStarted) return state_ == State::Running;
    state_ = State::Failed;
    if (!ClipWindow::Register(instance_)) return false;
    HWND probe = CreateWindowExW(0, ClipWindow::kClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance_,
                                 nullptr);
    if (!probe) return false;
    DestroyWindow(probe);
    state_ = State::Running;
    return true;
}

bool Win32Renderer::CanShowWindows() { return Start(); }

std::unique_ptr<DialogView> Win32Renderer::CreateView(Dialog& dialog, DialogView* owner) {
    if (!Start()) return nullptr;
    HWND ownerWindow = owner ? static_cast<Win32DialogView*>(owner)->Window() : nullptr;
    auto view = std::make_unique<Win32DialogView>(*this, dialog, ownerWindow);
    if (!view->Window()) return nullptr;
    shownAny_ = true;
    return view;
}

void Win32Renderer::RunModal(Dialog&, DialogView& view) { static_cast<Win32DialogView&>(view).RunModal(); }

HWND Win32Renderer::TopWindow() const {
    for (auto view = views_.rbegin(); view != views_.rend(); ++view) {
        HWND window = (*view)->Window();
        if (IsWindowVisible(window) && IsWindowEnabled(window)) return window;
    }
    return nullptr;
}

// A message box is never the reason to open a window: a run that has shown
// none (the nightly run, with nobody at the screen) tells it on standard
// error.
int Win32Renderer::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    if (!shownAny_) {
        WriteErrorOutput(caption + ": " + text + "\n");
        return IDOK;
    }
    // The framework's box types carry the Win32 values.
    MessageBoxW(TopWindow(), kov::Utf16(text).c_str(), kov::Utf16(caption).c_str(), type);
    return IDOK;
}

bool Win32Renderer::RouteDialogMessage(MSG& message) const {
    if (!message.hwnd) return false;
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    return ViewOfWindow(root) && IsDialogMessageW(root, &message);
}

Win32DialogView* Win32Renderer::ViewOf(const Dialog& dialog) const {
    for (Win32DialogView* view : views_)
        if (&view->Model() == &dialog) return view;
    return nullptr;
}

Win32DialogView* Win32Renderer::ViewOfWindow(HWND window) const {
    for (Win32DialogView* view : views_)
        if (view->Window() == window) return view;
    return nullptr;
}

void Win32Renderer::Register(Win32DialogView* view) { views_.push_back(view); }

void Win32Renderer::Unregister(Win32DialogView* view) { std::erase(views_, view); }

}  // namespace ui
