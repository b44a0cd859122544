/*
 * Plays scripted user input on real dialogs and takes pictures of them. Scripts are queued by
 * dialog template; a modal hook starts the next one when such a dialog opens, and a timer then
 * runs its steps on the toolkit's thread. Clicks and keys go through XTest on an X connection of
 * the robot's own, so the toolkit receives them as it would a user's. Input and capture need that
 * connection, so Ready has to be true before they are used.
 */
#include "ui/wx/WxRobot.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/image.h>
#include <wx/modalhook.h>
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
// How long one step may go on returning false, counted from the end of the step before it.
constexpr auto kStepLimit = std::chrono::seconds(30);

Display* X(void* display) { return static_cast<Display*>(display); }

// Brings one colour channel of a pixel to 0..255. With mask 0xF800 the shift is 11 and the mask
// shrinks to 31, so a field of 16 gives 16 * 255 / 31 = 131.
int Channel(unsigned long pixel, unsigned long mask) {
    // A mask without bits would keep the loop below running for ever.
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
    WxDialogView* view = nullptr;
    std::vector<Step> steps;
    // Index of the step to run; equal to steps.size() when the script is done or given up.
    std::size_t next = 0;
    // When the current step's turn began; both the settling time and the step limit count from
    // here.
    Clock::time_point stepSince;
};

class WxRobot::ModalHook : public wxModalDialogHook {
public:
    explicit ModalHook(WxRobot& robot) : robot_(robot) { Register(); }

private:
    int Enter(wxDialog* dialog) override {
        robot_.Entered(dialog);
        // wxID_NONE lets the dialog open as usual; another value would be taken as its result and
        // the dialog not shown.
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { robot_.Exited(dialog); }

    WxRobot& robot_;
};

WxRobot::WxRobot(WxRenderer& renderer) : renderer_(renderer) {
    // Without windows display_ stays null, and there is neither hook nor timer.
    if (!renderer_.CanShowWindows()) return;
    GdkDisplay* gdk = gdk_display_get_default();
    display_ = XOpenDisplay(DisplayString(gdk_x11_display_get_xdisplay(gdk)));
    hook_ = std::make_unique<ModalHook>(*this);
    timer_ = std::make_unique<wxTimer>();
    timer_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
    // SavePng needs the handler. wxImage owns it once added, and the check keeps a second robot
    // from adding another.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
}

WxRobot::~WxRobot() {
    // Timer and hook go first, so neither calls into the robot while the connection is being
    // closed.
    timer_.reset();
    hook_.reset();
    if (display_) XCloseDisplay(X(display_));
}

bool WxRobot::Ready() const { return display_ != nullptr; }

// Scripts for the same template line up: the first showing of the dialog takes the first script,
// the second showing the next.
void WxRobot::WhenShown(int templateId, std::vector<Step> steps) { waiting_[templateId].push_back(std::move(steps)); }

WxDialogView& WxRobot::ViewOf(const Dialog& dialog) const {
    WxDialogView* view = renderer_.ViewOf(dialog);
    if (!view) throw std::logic_error("the dialog has no window");
    return *view;
}

// Pairs an opening modal window with its script. A window that is no view of the renderer, or has
// nothing queued, runs without one.
void WxRobot::Entered(void* window) {
    for (WxDialogView* view : renderer_.Views()) {
        if (view->Window() != window) continue;
        auto& queue = waiting_[view->Model().Template().id];
        if (queue.empty()) return;
        auto script = std::make_unique<Script>();
        script->view = view;
        script->steps = std::move(queue.front());
        queue.erase(queue.begin());
        script->stepSince = Clock::now();
        running_.push_back(std::move(script));
        // Ticks every 50 ms. For a nested dialog this only restarts a timer that is already
        // running.
        timer_->Start(50);
        return;
    }
}

// Drops the closing dialog's script, finished or not, which puts the enclosing dialog's script
// back at the end of running_.
void WxRobot::Exited(void* window) {
    std::erase_if(running_, [window](const auto& script) { return script->view->Window() == window; });
    if (running_.empty()) timer_->Stop();
}

// The script of the innermost modal dialog goes on; the others wait for it.
void WxRobot::Tick() {
    if (running_.empty()) return;
    Script& script = *running_.back();
    // A finished script stays at the end until its dialog closes, so enclosing dialogs keep
    // waiting.
    if (script.next == script.steps.size()) return;
    // Input sent before the first paint could miss controls that are not on the screen yet.
    if (script.view->PaintCount() == 0 || Clock::now() - script.stepSince < kSettle) return;

    Dialog& dialog = script.view->Model();
    // False means "not yet": the same step is called again on the next tick, so it must bear
    // repeated calls.
    if (script.steps[script.next](dialog)) {
        ++script.next;
        script.stepSince = Clock::now();
    } else if (Clock::now() - script.stepSince > kStepLimit) {
        failures_.push_back("dialog " + std::to_string(dialog.Template().id) + ": step " +
                            std::to_string(script.next + 1) + " was not done in time");
        // Marked as done before the cancel, so no later tick runs the step again if the dialog
        // stays open.
        script.next = script.steps.size();
        dialog.OnCommand(IDCANCEL);
    }
}

// Xlib buffers requests; without the flush, fake input could stay in the client.
void WxRobot::Flush() { XFlush(X(display_)); }

void WxRobot::Click(const Dialog& dialog, int controlId) {
    const wxWindow* widget = ViewOf(dialog).WidgetOf(controlId);
    if (!widget) throw std::logic_error("no control " + std::to_string(controlId));
    const wxRect rect = widget->GetScreenRect();
    // A widget at (100, 40) of 80 by 24 pixels is clicked at (140, 52).
    const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
    // A button event happens wherever the pointer is, so the pointer moves first; -1 means the
    // screen it is on.
    XTestFakeMotionEvent(X(display_), -1, centre.x, centre.y, CurrentTime);
    XTestFakeButtonEvent(X(display_), 1, True, CurrentTime);
    XTestFakeButtonEvent(X(display_), 1, False, CurrentTime);
    Flush();
}

void WxRobot::RightClick(const Dialog& dialog) {
    // Three pixels inside the client area's top left corner.
    const wxPoint corner = ViewOf(dialog).Window()->ClientToScreen(wxPoint(3, 3));
    XTestFakeMotionEvent(X(display_), -1, corner.x, corner.y, CurrentTime);
    XTestFakeButtonEvent(X(display_), 3, True, CurrentTime);
    XTestFakeButtonEvent(X(display_), 3, False, CurrentTime);
    Flush();
}

void WxRobot::Type(const Dialog& dialog, int controlId, const std::string& text) {
    Click(dialog, controlId);
    GdkWindow* window = gtk_widget_get_window(ViewOf(dialog).Window()->GetHandle());
    // Fake keys go to the window with the X input focus, so the dialog gets it explicitly.
    XSetInputFocus(X(display_), gdk_x11_window_get_xid(window), RevertToPointerRoot, CurrentTime);
    const KeyCode shift = XKeysymToKeycode(X(display_), XK_Shift_L);
    for (const char c : text) {
        // Keysyms of Latin-1 characters equal their codes, so a byte of the text serves as one.
        const KeySym symbol = static_cast<unsigned char>(c);
        const KeyCode code = XKeysymToKeycode(X(display_), symbol);
        // A character that no key yields is left out.
        if (code == 0) continue;
        // Compares with what the key gives without Shift: for 'A' that is 'a', so Shift is held;
        // for 'a' it matches and Shift stays up.
        const bool shifted = XkbKeycodeToKeysym(X(display_), code, 0, 0) != symbol;
        if (shifted) XTestFakeKeyEvent(X(display_), shift, True, CurrentTime);
        XTestFakeKeyEvent(X(display_), code, True, CurrentTime);
        XTestFakeKeyEvent(X(display_), code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(X(display_), shift, False, CurrentTime);
    }
    Flush();
}

// The key goes to whichever window has the input focus; none is chosen here.
void WxRobot::Press(Key key) {
    KeySym symbol = XK_Return;
    switch (key) {
    case Key::Enter: symbol = XK_Return; break;
    case Key::Escape: symbol = XK_Escape; break;
    case Key::Down: symbol = XK_Down; break;
    case Key::Tab: symbol = XK_Tab; break;
    }
    const KeyCode code = XKeysymToKeycode(X(display_), symbol);
    XTestFakeKeyEvent(X(display_), code, True, CurrentTime);
    XTestFakeKeyEvent(X(display_), code, False, CurrentTime);
    Flush();
}

namespace {

// Reads the pixels from the root window, so whatever covers the area is in the picture too. An
// area off the screen, or a failed read, gives an empty image.
Image CaptureScreen(Display* display, wxRect area) {
    // The toolkit's drawing waits in its own connection's buffer and has to be sent before the
    // screen is read.
    gdk_display_flush(gdk_display_get_default());
    XSync(display, False);
    const Window root = DefaultRootWindow(display);
    XWindowAttributes screen{};
    XGetWindowAttributes(display, root, &screen);
    // XGetImage fails for an area reaching beyond the screen. A window at x = -10 of width 200 is
    // therefore read from 0 to 190.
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
    if (image.width == 0 || image.height == 0) return false;
    wxImage picture(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Rows follow each other at four bytes a pixel: in an image 10 wide, pixel (3, 2)
            // starts at (2 * 10 + 3) * 4 = 92. The alpha byte is not copied.
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4;
            picture.SetRGB(x, y, image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]);
        }
    return picture.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

}  // namespace ui
