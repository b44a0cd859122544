/*
 * Drives real dialogs with scripted input for tests and watches each modal window that opens.
 * Scripts queue by dialog template; a modal hook makes a record for each window, and a timer works
 * on the innermost one. A window without a queued script, message boxes included, is noted in
 * failures_ and closed with Escape, so that it cannot hold up the run. Clicks and keys are sent
 * through XTest on a connection of the robot's own, which Ready reports on.
 */
#include "ui/wx/testing/WxRobot.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <algorithm>

#include "ui/Dialog.h"
#include "ui/wx/WxDialogView.h"
#include "ui/wx/WxRenderer.h"

namespace ui {
namespace {

using Clock = std::chrono::steady_clock;

// Time for the toolkit to handle one step's input before the next step.
constexpr auto kSettle = std::chrono::milliseconds(250);
// Limits a single step, and also how long a scripted window may stay open after its last step.
constexpr auto kStepLimit = std::chrono::seconds(30);

Display* X(void* display) { return static_cast<Display*>(display); }

// Scales one channel of a pixel to 0..255. Mask 0x7E0 gives shift 5 and mask 63, so a field of 32
// becomes 32 * 255 / 63 = 129.
int Channel(unsigned long pixel, unsigned long mask) {
    // With no bit set the loop below would not end.
    if (mask == 0) return 0;
    int shift = 0;
    while ((mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<int>(((pixel >> shift) & mask) * 255 / mask);
}

}  // namespace

struct WxRobot::Script {
    wxDialog* window = nullptr;
    WxDialogView* view = nullptr;  // null for a message box
    std::vector<Step> steps;
    // Index of the step to run; steps.size() means that nothing is left but waiting for the window
    // to close.
    std::size_t next = 0;
    // Start of the current wait: set when the window opens, after a finished step and after each
    // Escape.
    Clock::time_point since;
    // Whether a script was queued for the window. If not, it is closed sooner, and its staying
    // open is not noted a second time.
    bool expected = false;
};

class WxRobot::ModalHook : public wxModalDialogHook {
public:
    explicit ModalHook(WxRobot& robot) : robot_(robot) { Register(); }

private:
    int Enter(wxDialog* dialog) override {
        robot_.Entered(dialog);
        // With wxID_NONE the dialog opens normally; any other value would replace its result.
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { robot_.Exited(dialog); }

    WxRobot& robot_;
};

WxRobot::WxRobot(WxRenderer& renderer) : renderer_(renderer) {
    // A run without windows leaves display_ null and sets up no hook or timer.
    if (!renderer_.CanShowWindows()) return;
    GdkDisplay* gdk = gdk_display_get_default();
    // A second connection to the display the toolkit itself uses, so both see the same screen and
    // focus.
    display_ = XOpenDisplay(DisplayString(gdk_x11_display_get_xdisplay(gdk)));
    hook_ = std::make_unique<ModalHook>(*this);
    timer_ = std::make_unique<wxTimer>();
    timer_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
    // Needed by SavePng; wxImage takes ownership of the handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
}

WxRobot::~WxRobot() {
    // Timer and hook go before the connection, since Tick can send keys through it.
    timer_.reset();
    hook_.reset();
    if (display_) XCloseDisplay(X(display_));
}

bool WxRobot::Ready() const { return display_ != nullptr; }

// Each showing of a dialog uses up one script, in the order they were queued.
void WxRobot::WhenShown(int templateId, std::vector<Step> steps) { waiting_[templateId].push_back(std::move(steps)); }

WxDialogView& WxRobot::ViewOf(const Dialog& dialog) const {
    WxDialogView* view = renderer_.ViewOf(dialog);
    if (!view) throw std::logic_error("the dialog has no window");
    return *view;
}

// Every modal window gets a script: its own, or none for a window the test
// did not expect, which is written down as a failure and closed.
void WxRobot::Entered(wxDialog* window) {
    auto script = std::make_unique<Script>();
    script->window = window;
    script->since = Clock::now();
    for (WxDialogView* view : renderer_.Views())
        if (view->Window() == window) script->view = view;
    // A window without a view looks under 0, but the test for a view below keeps it from taking a
    // script queued there.
    auto& queue = waiting_[script->view ? script->view->Model().Template().id : 0];
    if (script->view && !queue.empty()) {
        script->steps = std::move(queue.front());
        queue.erase(queue.begin());
        script->expected = true;
    } else {
        // For a message box the failure also gives its text, which tells more than the title.
        const auto* box = dynamic_cast<const wxMessageDialog*>(window);
        failures_.push_back("a window the test did not expect opened: " + window->GetTitle().utf8_string() +
                            (box ? ": " + box->GetMessage().utf8_string() : std::string()));
    }
    running_.push_back(std::move(script));
    // Starting it again for a nested window only restarts the 50 ms interval.
    timer_->Start(50);
}

void WxRobot::Exited(wxDialog* window) {
    // Compared by window, since a message box has no view. Steps not yet played are dropped
    // without a failure.
    std::erase_if(running_, [window](const auto& script) { return script->window == window; });
    if (running_.empty()) timer_->Stop();
}

// The script of the innermost modal window goes on; the others wait for it.
// A window still open long after its script is done is closed with Escape.
void WxRobot::Tick() {
    if (running_.empty()) return;
    Script& script = *running_.back();
    const auto waited = Clock::now() - script.since;
    // A message box has no paint count to ask for, so only the settling time holds it back.
    if ((script.view && script.view->PaintCount() == 0) || waited < kSettle) return;

    if (script.next == script.steps.size()) {
        // A scripted window gets 30 seconds to close, an unexpected one 2 * 250 = 500 ms.
        if (waited < (script.expected ? kStepLimit : 2 * kSettle)) return;
        if (script.expected) failures_.push_back(script.window->GetTitle().utf8_string() + " stayed open after its script");
        FocusOn(script.window);
        PressKey(XK_Escape);
        // Starts a new wait, so a window that ignores Escape gets another one when the same time
        // has passed again.
        script.since = Clock::now();
        return;
    }
    // The view cannot be null here: only a window with a view is given steps, and one without
    // steps has returned above.
    Dialog& dialog = script.view->Model();
    // A step that returns false is called again on the next tick, so it has to bear being
    // repeated.
    if (script.steps[script.next](dialog)) {
        ++script.next;
        script.since = Clock::now();
    } else if (waited > kStepLimit) {
        failures_.push_back(script.window->GetTitle().utf8_string() + ": step " + std::to_string(script.next + 1) +
                            " was not done in time");
        // Gives up the remaining steps. Restarting the wait gives the window the full limit to
        // close before the next Escape.
        script.next = script.steps.size();
        script.since = Clock::now();
        FocusOn(script.window);
        PressKey(XK_Escape);
    }
}

// Sends the requests Xlib has buffered; fake input would otherwise wait in the client.
void WxRobot::Flush() { XFlush(X(display_)); }

void WxRobot::ClickScreen(int x, int y, int button) {
    // Buttons act at the pointer's place, so it has to move first; -1 keeps it on its current
    // screen.
    XTestFakeMotionEvent(X(display_), -1, x, y, CurrentTime);
    XTestFakeButtonEvent(X(display_), static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(X(display_), static_cast<unsigned>(button), False, CurrentTime);
    Flush();
}

void WxRobot::Click(const Dialog& dialog, int controlId) {
    const wxWindow* widget = ViewOf(dialog).WidgetOf(controlId);
    if (!widget) throw std::logic_error("no control " + std::to_string(controlId));
    const wxRect rect = widget->GetScreenRect();
    ClickScreen(rect.x + rect.width / 2, rect.y + rect.height / 2, 1);
}

// x and y count from the control's top left corner, so (5, 8) on a control at (100, 40) clicks at
// (105, 48).
void WxRobot::ClickAt(const Dialog& dialog, int controlId, int x, int y) {
    const wxWindow* widget = ViewOf(dialog).WidgetOf(controlId);
    if (!widget) throw std::logic_error("no control " + std::to_string(controlId));
    const wxRect rect = widget->GetScreenRect();
    ClickScreen(rect.x + x, rect.y + y, 1);
}

void WxRobot::RightClick(const Dialog& dialog) {
    // A point just inside the client area's corner, clicked with button 3, the right one.
    const wxPoint corner = ViewOf(dialog).Window()->ClientToScreen(wxPoint(3, 3));
    ClickScreen(corner.x, corner.y, 3);
}

void WxRobot::FocusOn(wxWindow* window) {
    GdkWindow* native = gtk_widget_get_window(window->GetHandle());
    // A widget that is not realized has no native window yet; the focus then stays where it is.
    if (native) XSetInputFocus(X(display_), gdk_x11_window_get_xid(native), RevertToPointerRoot, CurrentTime);
}

void WxRobot::Type(const Dialog& dialog, int controlId, const std::string& text) {
    // The click puts the toolkit's focus on the control; FocusOn then makes sure that the X server
    // sends keys to this dialog.
    Click(dialog, controlId);
    FocusOn(ViewOf(dialog).Window());
    const KeyCode shift = XKeysymToKeycode(X(display_), XK_Shift_L);
    for (const char c : text) {
        // Latin-1 characters and their keysyms share the same numbers.
        const KeySym symbol = static_cast<unsigned char>(c);
        const KeyCode code = XKeysymToKeycode(X(display_), symbol);
        // Characters missing from the keyboard layout are skipped.
        if (code == 0) continue;
        // The key for 'B' gives 'b' without Shift, which differs, so Shift is pressed around it.
        const bool shifted = XkbKeycodeToKeysym(X(display_), code, 0, 0) != symbol;
        if (shifted) XTestFakeKeyEvent(X(display_), shift, True, CurrentTime);
        XTestFakeKeyEvent(X(display_), code, True, CurrentTime);
        XTestFakeKeyEvent(X(display_), code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(X(display_), shift, False, CurrentTime);
    }
    Flush();
}

void WxRobot::Press(const Dialog& dialog, Key key) {
    FocusOn(ViewOf(dialog).Window());
    switch (key) {
    case Key::Enter: PressKey(XK_Return); break;
    case Key::Escape: PressKey(XK_Escape); break;
    case Key::Down: PressKey(XK_Down); break;
    case Key::Tab: PressKey(XK_Tab); break;
    }
}

// The key goes to the window with the X input focus, so callers use FocusOn first. The release
// follows at once, as a key left down would repeat.
void WxRobot::PressKey(unsigned long symbol) {
    const KeyCode code = XKeysymToKeycode(X(display_), symbol);
    XTestFakeKeyEvent(X(display_), code, True, CurrentTime);
    XTestFakeKeyEvent(X(display_), code, False, CurrentTime);
    Flush();
}

namespace {

// Copies a screen area as opaque RGBA, including anything that overlaps it. The image is empty if
// the area lies off the screen or cannot be read.
Image CaptureScreen(Display* display, wxRect area) {
    // First sends the toolkit's buffered drawing to the server, then waits until this connection's
    // own requests are done.
    gdk_display_flush(gdk_display_get_default());
    XSync(display, False);
    const Window root = DefaultRootWindow(display);
    XWindowAttributes screen{};
    XGetWindowAttributes(display, root, &screen);
    // Cut to the screen, as XGetImage refuses an area that reaches outside; the image can thus be
    // smaller than the window.
    area.Intersect(wxRect(0, 0, screen.width, screen.height));
    Image image;
    if (area.IsEmpty()) return image;
    XImage* shot = XGetImage(display, root, area.x, area.y, static_cast<unsigned>(area.width),
                             static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (!shot) return image;
    const Visual* visual = DefaultVisual(display, DefaultScreen(display));
    image.width = area.width;
    image.height = area.height;
    image.rgba.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 4);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.rgba.push_back(static_cast<std::uint8_t>(Channel(pixel, visual->red_mask)));
            image.rgba.push_back(static_cast<std::uint8_t>(Channel(pixel, visual->green_mask)));
            image.rgba.push_back(static_cast<std::uint8_t>(Channel(pixel, visual->blue_mask)));
            image.rgba.push_back(255);
        }
    }
    XDestroyImage(shot);
    return image;
}

}  // namespace

Image WxRobot::Capture(const Dialog& dialog) { return CaptureScreen(X(display_), ViewOf(dialog).Window()->GetScreenRect()); }

Image WxRobot::Capture(const Dialog& dialog, int controlId) {
    const wxWindow* widget = ViewOf(dialog).WidgetOf(controlId);
    if (!widget) throw std::logic_error("no control " + std::to_string(controlId));
    return CaptureScreen(X(display_), widget->GetScreenRect());
}

bool WxRobot::SavePng(const Image& image, const std::string& path) {
    // An empty capture is reported as false instead of written.
    if (image.width == 0 || image.height == 0) return false;
    wxImage picture(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::size_t at = image.PixelOffset(x, y);
            // Alpha is left out, so the file is opaque.
            picture.SetRGB(x, y, image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]);
        }
    return picture.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

}  // namespace ui
