#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/Image.h"

class wxDialog;
class wxTimer;
class wxWindow;

namespace ui {

class Dialog;
class WxDialogView;
class WxRenderer;

// Works real windows the way a person does, for the dialog tests: pointer
// and keys go through the X server's test extension, so the toolkit gets
// them as it gets a person's, and pictures are taken of what is on the
// screen. Scripts run inside a dialog's modal loop, one step at a time from
// a timer, so that each step's input is handled by the loop itself.
class WxRobot {
public:
    // Does something, or checks that something has happened; a step that
    // is not done is tried again a little later, up to a time limit.
    using Step = std::function<bool(Dialog&)>;
    enum class Key { Enter, Escape, Down, Tab };

    // Starts the toolkit if needed; Ready() says whether it could.
    explicit WxRobot(WxRenderer& renderer);
    ~WxRobot();
    WxRobot(const WxRobot&) = delete;
    WxRobot& operator=(const WxRobot&) = delete;
    bool Ready() const;

    // The steps for the next modal run of a dialog with this template; they
    // start once its window has painted. A step that times out, a window
    // left open after its steps, and a modal window (a message box) nobody
    // expected are written down in Failures() and closed with Escape.
    void WhenShown(int templateId, std::vector<Step> steps);
    const std::vector<std::string>& Failures() const { return failures_; }

    // Input, sent at once; the toolkit handles it when its loop goes on.
    void Click(const Dialog& dialog, int controlId);
    // A click at a point of a control, from its top left corner.
    void ClickAt(const Dialog& dialog, int controlId, int x, int y);
    // A right click near the top left corner of the dialog's client area.
    void RightClick(const Dialog& dialog);
    // Clicks into an edit and types the text (ASCII).
    void Type(const Dialog& dialog, int controlId, const std::string& text);
    // A key to the dialog's window (or to a menu that holds the keyboard).
    void Press(const Dialog& dialog, Key key);

    // What the screen shows of a dialog's window, or of one of its controls.
    Image Capture(const Dialog& dialog);
    Image Capture(const Dialog& dialog, int controlId);
    static bool SavePng(const Image& image, const std::string& path);

private:
    struct Script;
    class ModalHook;

    WxDialogView& ViewOf(const Dialog& dialog) const;
    void FocusOn(wxWindow* window);
    void PressKey(unsigned long symbol);
    void ClickScreen(int x, int y, int button);
    void Entered(wxDialog* window);
    void Exited(wxDialog* window);
    void Tick();
    void Flush();

    WxRenderer& renderer_;
    void* display_ = nullptr;  // the robot's own X connection
    std::map<int, std::vector<std::vector<Step>>> waiting_;
    std::vector<std::unique_ptr<Script>> running_;
    std::vector<std::string> failures_;
    std::unique_ptr<ModalHook> hook_;
    std::unique_ptr<wxTimer> timer_;
};

}  // namespace ui
