/*
 * Keeps the play state of an animation control and reports changes to the observer; it advances no
 * frames itself. Open must succeed before Play can.
 */
#include "ui/Animation.h"

namespace ui {

Animation::Animation(const ControlTemplate& tmpl, ControlObserver& observer) : Control(tmpl, observer) {}

bool Animation::Open(const Clip* clip) {
    clip_ = (clip && !clip->frames.empty()) ? clip : nullptr;
    playing_ = false;
    Changed();
    return clip_ != nullptr;
}

bool Animation::Play(int first, int last, int repeat) {
    if (!clip_) return false;
    const int count = static_cast<int>(clip_->frames.size());
    if (last == kLastFrame) last = count - 1;
    // With 10 frames, kLastFrame has become 9 here; a refused range leaves the current playback
    // untouched.
    if (first < 0 || last >= count || first > last || repeat == 0 || repeat < kRepeatForever) return false;
    first_ = first;
    last_ = last;
    repeat_ = repeat;
    playing_ = true;
    Changed();
    return true;
}

void Animation::Stop() {
    playing_ = false;
    Changed();
}

}  // namespace ui
