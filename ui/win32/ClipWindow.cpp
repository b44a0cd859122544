/*
 * Plays a clip in a window from a second thread. Mirror compares the model with what the window
 * holds, swaps the frames if the clip is another one, and starts or stops the player to match. The
 * player reads clip_ and frames_ without a lock, which holds because they change only after Stop
 * has joined it; current_ is atomic, and mutex_ guards stop_ while the player runs. Window
 * messages find their object through the window's user data.
 */
#include "ui/win32/ClipWindow.h"

namespace ui {

const wchar_t* const ClipWindow::kClassName = L"KovClipWindow";

bool ClipWindow::Register(HINSTANCE instance) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = kClassName;
    // A second registration fails with "already exists", which counts as success here.
    return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

ClipWindow::ClipWindow(HWND window) : window_(window) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ClipWindow::~ClipWindow() {
    // The player uses the members and the window, so it is joined before anything goes; destroying
    // a joinable std::thread would also end the program. Messages that come after the pointer is
    // cleared get the default handling.
    Stop();
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

LRESULT CALLBACK ClipWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* clip = reinterpret_cast<ClipWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_ERASEBKGND:
        // Answering 1 tells Windows the background is done, so the window is not blanked before
        // each frame is painted.
        return clip && clip->clip_ ? 1 : DefWindowProcW(window, message, wParam, lParam);
    case WM_PAINT:
        if (clip) {
            clip->Paint();
            return 0;
        }
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void ClipWindow::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    if (clip_) frames_[static_cast<std::size_t>(current_.load())].Draw(dc, 0, 0);
    EndPaint(window_, &paint);
}

void ClipWindow::Mirror(const Animation& model) {
    if (model.GetClip() != clip_) {
        Stop();
        clip_ = model.GetClip();
        frames_.clear();
        // The old frame number may lie beyond the end of the new clip's frames.
        current_ = 0;
        if (clip_) {
            for (const Image& frame : clip_->frames) frames_.emplace_back(frame);
            SetWindowPos(window_, nullptr, 0, 0, clip_->width, clip_->height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        InvalidateRect(window_, nullptr, TRUE);
    }
    // The thread stays joinable from Play until Stop, even when its last repeat is over, so a
    // finished clip is not started again while the model still says it is playing.
    if (model.IsPlaying() && !player_.joinable()) Play(model.FirstFrame(), model.LastFrame(), model.Repeat());
    if (!model.IsPlaying() && player_.joinable()) {
        Stop();
        InvalidateRect(window_, nullptr, FALSE);
    }
}

void ClipWindow::Play(int first, int last, int repeat) {
    stop_ = false;
    current_ = first;
    player_ = std::thread([this, first, last, repeat] { Run(first, last, repeat); });
}

void ClipWindow::Stop() {
    if (!player_.joinable()) return;
    {
        // Set under the lock so that the change cannot fall between the player's test of stop_ and
        // its going to sleep, where the wake-up would be lost.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    player_.join();
}

bool ClipWindow::WaitFor(std::chrono::steady_clock::time_point due) {
    std::unique_lock<std::mutex> lock(mutex_);
    // wait_until returns the predicate's value: true when stopped, false when the time simply
    // came.
    return !wake_.wait_until(lock, due, [this] { return stop_; });
}

// Draws through a device context of its own; it sends the window no
// message, so it never waits for the dialog's thread.
void ClipWindow::Run(int first, int last, int repeat) {
    const auto period = std::chrono::microseconds(clip_->microsecondsPerFrame);
    auto due = std::chrono::steady_clock::now();
    int frame = first;
    int round = 1;
    do {
        current_ = frame;
        if (HDC dc = GetDC(window_)) {
            frames_[static_cast<std::size_t>(frame)].Draw(dc, 0, 0);
            ReleaseDC(window_, dc);
        }
        // A thread that was kept from running skips the frames it missed
        // rather than racing through them.
        const auto now = std::chrono::steady_clock::now();
        // Due times normally build on each other, so small delays do not add up. With a period of
        // 100 ms and a frame due at 200, arriving at 230 makes the next one due at 300; arriving
        // at 350 is more than a period late, so the count restarts from now, at 450.
        due = (now - due > period) ? now + period : due + period;
        // With repeat 2, the first arrival at last tests 1 < 2 and goes back to first; the second
        // tests 2 < 2, so frame stays at last and is redrawn each period until Stop.
        if (frame < last) ++frame;
        else if (repeat == Animation::kRepeatForever || round++ < repeat) frame = first;
    } while (WaitFor(due));
}

}  // namespace ui
