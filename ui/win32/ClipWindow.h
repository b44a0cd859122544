#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "ui/Animation.h"
#include "ui/win32/DibPicture.h"
#include "ui/win32/WindowsApi.h"

namespace ui {

// The window of an animation control. While playing, a thread of its own
// draws the frames into it, the way the system's animation control plays a
// clip without the timer style: so the clip keeps moving while the dialog's
// thread is busy with a long job and handles no messages. While stopped,
// the window paints the frame it stopped at.
class ClipWindow {
public:
    // The window class the dialog templates name for animation controls.
    static const wchar_t* const kClassName;
    static bool Register(HINSTANCE instance);

    explicit ClipWindow(HWND window);
    ~ClipWindow();
    ClipWindow(const ClipWindow&) = delete;
    ClipWindow& operator=(const ClipWindow&) = delete;

    // Takes the model's clip and playing state. The window takes the clip's
    // size, at its own top left corner.
    void Mirror(const Animation& model);
    int CurrentFrame() const { return current_.load(); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    void Play(int first, int last, int repeat);
    void Stop();
    void Run(int first, int last, int repeat);
    // Waits until the next frame is due; false when told to stop.
    bool WaitFor(std::chrono::steady_clock::time_point due);

    HWND window_;
    const Clip* clip_ = nullptr;
    std::vector<DibPicture> frames_;
    std::atomic<int> current_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread player_;
};

}  // namespace ui
