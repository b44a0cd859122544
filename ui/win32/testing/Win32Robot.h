#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/DialogTemplate.h"
#include "ui/DrawingSurface.h"
#include "ui/Image.h"

namespace ui {

class Dialog;
class Win32DialogView;
class Win32Renderer;

// Works the native dialogs the way a person does, for the dialog tests:
// pointer and keys go through SendInput, so the windows get them as they
// get a person's, and pictures are taken of what is on the screen. Scripts
// run inside a dialog's modal loop, one step at a time from a timer, so
// that each step's input is handled by the loop itself.
class Win32Robot {
public:
    // Does something, or checks that something has happened; a step that
    // is not done is tried again a little later, up to a time limit.
    using Step = std::function<bool(Dialog&)>;
    // Looks at a message box: its caption, its text and its picture.
    using BoxCheck = std::function<void(const std::string& caption, const std::string& text, const Image& picture)>;
    enum class Key { Enter, Escape, Down, Up, Tab, AltSpace, AltF4 };
    enum class Selection { Single, Multiple, Extended };

    // Wine draws no caption when there is no window manager (a virtual X
    // display) unless its X11 driver is told to decorate windows itself.
    // Call before the first window; no effect on Windows.
    static void LetWineDrawCaptions();

    explicit Win32Robot(Win32Renderer& renderer);
    ~Win32Robot();
    Win32Robot(const Win32Robot&) = delete;
    Win32Robot& operator=(const Win32Robot&) = delete;
    // False when no window can be shown.
    bool Ready() const { return ready_; }

    // The steps for the next modal run of a dialog with this template; they
    // start once its window has painted. A step that times out, a window
    // left open after its steps, and a window or message box nobody
    // expected are written down in Failures() and closed.
    void WhenShown(int templateId, std::vector<Step> steps);
    // The check for the next message box; the robot then clicks its OK.
    void WhenMessageBox(BoxCheck check);
    const std::vector<std::string>& Failures() const { return failures_; }

    // Input, sent at once; the windows handle it when their loop goes on.
    void Click(const Dialog& dialog, int controlId);
    // A click at a point of a control, from its top left corner.
    void ClickAt(const Dialog& dialog, int controlId, int x, int y);
    // Clicks into an edit and types the text.
    void Type(const Dialog& dialog, int controlId, const std::string& text);
    // A key to the window that has the keyboard.
    void Press(Key key);

    // What the screen shows of a dialog's window (its frame and caption
    // too), of a control's client area, or of any window.
    Image Capture(const Dialog& dialog);
    Image Capture(const Dialog& dialog, int controlId);
    Image CaptureClient(const Dialog& dialog);
    static bool SavePng(const Image& image, const std::string& path);

    // What the windows themselves say, as the system keeps it.
    PixelRect ClientRect(const Dialog& dialog) const;
    // A rectangle in the dialog's units, in pixels as its window computes it.
    PixelRect ToPixels(const Dialog& dialog, const Rect& rect) const;
    // The text of a system menu item; empty when there is none.
    std::string SystemMenuItem(const Dialog& dialog, int command) const;
    bool MasksTyping(const Dialog& dialog, int editId) const;
    std::string ShownText(const Dialog& dialog, int controlId) const;
    Selection SelectionOf(const Dialog& dialog, int listId) const;
    std::vector<std::string> ShownLines(const Dialog& dialog, int listId) const;
    std::vector<int> ShownSelection(const Dialog& dialog, int listId) const;
    bool IsShown(const Dialog& dialog) const;
    bool IsOwnedBy(const Dialog& owned, const Dialog& owner) const;

private:
    using Clock = std::chrono::steady_clock;
    struct Script {
        // A view made after another has gone may be at its address: the
        // window tells them apart.
        const Win32DialogView* view = nullptr;
        void* window = nullptr;
        std::vector<Step> steps;
        std::size_t next = 0;
        Clock::time_point since;
    };

    friend struct RobotTimer;
    Win32DialogView& ViewOf(const Dialog& dialog) const;
    void Tick();
    bool HandleMessageBox();
    void ClickScreen(int x, int y);
    void ClickControl(const Win32DialogView& view, int controlId, int x, int y);
    // Writes a failure down; closes the window (a dialog or message box).
    void Fail(const std::string& what, void* close);

    Win32Renderer& renderer_;
    bool ready_;
    std::uintptr_t timer_ = 0;
    bool ticking_ = false;
    std::map<int, std::vector<std::vector<Step>>> waiting_;
    std::vector<BoxCheck> boxChecks_;
    void* handledBox_ = nullptr;  // the message box last answered, until it has gone
    std::vector<Script> running_;
    std::vector<std::string> failures_;
};

}  // namespace ui
