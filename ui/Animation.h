#pragma once

#include "ui/Control.h"
#include "ui/Image.h"

namespace ui {

// An animation control: shows the frames of a clip, and while playing goes
// through them on its own, whatever the dialog's thread is busy with.
class Animation : public Control {
public:
    // For Play: up to the clip's last frame; repeat without end.
    static constexpr int kLastFrame = -1;
    static constexpr int kRepeatForever = -1;

    Animation(const ControlTemplate& tmpl, ControlObserver& observer);

    // Shows the clip's first frame; false and nothing open for no clip.
    bool Open(const Clip* clip);
    // Plays frames first..last, repeat times (kRepeatForever: looping).
    bool Play(int first, int last, int repeat);
    void Stop();

    const Clip* GetClip() const { return clip_; }
    bool IsPlaying() const { return playing_; }
    int FirstFrame() const { return first_; }
    int LastFrame() const { return last_; }
    int Repeat() const { return repeat_; }

private:
    const Clip* clip_ = nullptr;
    bool playing_ = false;
    int first_ = 0;
    int last_ = 0;
    int repeat_ = 0;
};

}  // namespace ui
