#pragma once

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/window.h>

#include "ui/Animation.h"
#include "ui/wx/X11ClipPlayer.h"

namespace ui {

// The window of an animation control. It shows the clip's frame itself
// while stopped; while playing, an X11ClipPlayer draws over it.
class WxAnimation {
public:
    WxAnimation(wxWindow* parent, const wxRect& rect);
    ~WxAnimation();

    wxWindow* Window() const { return window_; }
    // Takes the model's clip and playing state. The control takes the
    // clip's size, at its own top left corner.
    void Mirror(const Animation& model);

private:
    void Paint();
    void StartPlaying(const Animation& model);

    wxWindow* window_;
    const Clip* clip_ = nullptr;
    std::vector<wxBitmap> frames_;
    int shownFrame_ = 0;
    std::unique_ptr<X11ClipPlayer> player_;
};

}  // namespace ui
