#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "ui/Image.h"

namespace ui {

// Plays a clip on a thread of its own, the way an animation control does:
// the thread has its own connection to the X display and draws each frame
// into an X window of its own, laid at the top left corner of the control's
// window. So the clip keeps moving while the dialog's thread is busy with a
// long job and the toolkit gets no chance to draw.
class X11ClipPlayer {
public:
    // Frames first..last, repeat times (-1: without end); the last frame
    // stays when the repeats are done.
    X11ClipPlayer(std::string displayName, unsigned long parentWindow, const Clip& clip, int first, int last,
                  int repeat);
    // Stops the thread and removes its window.
    ~X11ClipPlayer();
    X11ClipPlayer(const X11ClipPlayer&) = delete;
    X11ClipPlayer& operator=(const X11ClipPlayer&) = delete;

    // The frame on show.
    int CurrentFrame() const { return current_.load(); }

private:
    void Run();
    // Waits until the next frame is due; false when told to stop.
    bool WaitFor(std::chrono::steady_clock::time_point due);

    const std::string displayName_;
    const unsigned long parentWindow_;
    const Clip& clip_;
    const int first_;
    const int last_;
    const int repeat_;
    std::atomic<int> current_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace ui
