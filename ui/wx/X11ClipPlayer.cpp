/*
 * Shows a clip from a thread that opens its own display connection, converts the frames to the
 * screen's pixel format and then draws them one by one, sleeping in WaitFor between them. The
 * destructor raises the stop flag, wakes the thread and joins it, so Run has released its X
 * resources before the members go. The clip is held by reference and must outlive the player.
 */
#include "ui/wx/X11ClipPlayer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <vector>

namespace ui {
namespace {

// Places an 8-bit colour value into the bits of a visual's colour mask.
unsigned long ToMask(unsigned value, unsigned long mask) {
    // A mask without bits would never end the loop below.
    if (mask == 0) return 0;
    int shift = 0;
    while ((mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    // For mask 0xF800 the shift is 11 and the mask 31, so 128 becomes 128 * 31 / 255 = 15, placed
    // as 0x7800.
    return (value * mask / 255) << shift;
}

XImage* MakeImage(Display* display, Visual* visual, int depth, const Image& frame) {
    // Made without pixels, so that Xlib works out bytes_per_line, which gives the buffer's size.
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height), 32, 0);
    if (!image) return nullptr;
    // Has to come from malloc, because XDestroyImage releases it with free.
    image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * frame.height));
    if (!image->data) {
        XDestroyImage(image);
        return nullptr;
    }
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const std::size_t at = frame.PixelOffset(x, y);
            XPutPixel(image, x, y,
                      ToMask(frame.rgba[at], visual->red_mask) | ToMask(frame.rgba[at + 1], visual->green_mask) |
                          ToMask(frame.rgba[at + 2], visual->blue_mask));
        }
    }
    return image;
}

}  // namespace

// thread_ is the last member, so Run starts only when the mutex, the flag and the frame range are
// ready.
X11ClipPlayer::X11ClipPlayer(std::string displayName, unsigned long parentWindow, const Clip& clip, int first,
                             int last, int repeat)
    : displayName_(std::move(displayName)),
      parentWindow_(parentWindow),
      clip_(clip),
      first_(first),
      last_(last),
      repeat_(repeat),
      current_(first),
      thread_([this] { Run(); }) {}

X11ClipPlayer::~X11ClipPlayer() {
    {
        // Changing the flag under the lock keeps the thread from missing the wake-up between its
        // test and its sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool X11ClipPlayer::WaitFor(std::chrono::steady_clock::time_point due) {
    std::unique_lock<std::mutex> lock(mutex_);
    // wait_until returns the flag's state: false when the time ran out, true when told to stop. A
    // stop raised before the wait is seen at once.
    return !wake_.wait_until(lock, due, [this] { return stop_; });
}

void X11ClipPlayer::Run() {
    Display* display = XOpenDisplay(displayName_.c_str());
    // Without a connection nothing is drawn, and CurrentFrame stays at the first frame.
    if (!display) return;
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);

    XSetWindowAttributes attributes{};
    // The parent may have another depth than the default visual; without a colormap and border
    // pixel of its own, the window could not be created then.
    attributes.colormap = DefaultColormap(display, screen);
    attributes.border_pixel = 0;
    attributes.background_pixmap = None;
    const Window window = XCreateWindow(display, parentWindow_, 0, 0, static_cast<unsigned>(clip_.width),
                                        static_cast<unsigned>(clip_.height), 0, depth, InputOutput, visual,
                                        CWColormap | CWBorderPixel | CWBackPixmap, &attributes);
    XMapWindow(display, window);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    std::vector<XImage*> images;
    // A frame that could not be made is kept as null, so indexes still match the clip; the loop
    // skips drawing it.
    for (const Image& frame : clip_.frames) images.push_back(MakeImage(display, visual, depth, frame));

    const auto period = std::chrono::microseconds(clip_.microsecondsPerFrame);
    auto due = std::chrono::steady_clock::now();
    int frame = first_;
    int round = 1;
    do {
        current_ = frame;
        if (XImage* image = images[static_cast<std::size_t>(frame)])
            XPutImage(display, window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(clip_.width),
                      static_cast<unsigned>(clip_.height));
        XFlush(display);

        // A thread that was kept from running skips the frames it missed
        // rather than racing through them.
        const auto now = std::chrono::steady_clock::now();
        // With a period of 100 ms and a frame due at 1000, waking at 1030 makes the next due at
        // 1100; waking at 1250 makes it 1350.
        due = (now - due > period) ? now + period : due + period;
        // With repeat 3, round passes the test at 1 and 2 and fails at 3, so the range plays three
        // times. After that the last frame is drawn again each period until the stop.
        if (frame < last_) ++frame;
        else if (repeat_ == -1 || round++ < repeat_) frame = first_;
    } while (WaitFor(due));

    for (XImage* image : images)
        if (image) XDestroyImage(image);
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

}  // namespace ui
