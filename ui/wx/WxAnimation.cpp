#include "ui/wx/WxAnimation.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/dcclient.h>

#include "ui/wx/WxImages.h"

namespace ui {

WxAnimation::WxAnimation(wxWindow* parent, const wxRect& rect)
    : window_(new wxWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE)) {
    window_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
}

WxAnimation::~WxAnimation() { player_.reset(); }

void WxAnimation::Paint() {
    wxPaintDC dc(window_);
    if (clip_) dc.DrawBitmap(frames_[static_cast<std::size_t>(player_ ? player_->CurrentFrame() : shownFrame_)], 0, 0);
}

void WxAnimation::Mirror(const Animation& model) {
    if (model.GetClip() != clip_) {
        player_.reset();
        clip_ = model.GetClip();
        frames_.clear();
        shownFrame_ = 0;
        if (clip_) {
            for (const Image& frame : clip_->frames) frames_.push_back(ToBitmap(frame));
            window_->SetSize(clip_->width, clip_->height);
        }
        window_->Refresh();
    }
    if (model.IsPlaying() && !player_) StartPlaying(model);
    if (!model.IsPlaying() && player_) {
        shownFrame_ = player_->CurrentFrame();
        player_.reset();
        window_->Refresh();
    }
}

// The player draws into a native X window of the control, which the toolkit
// makes on request; the control's own window chain is realised for that
// even before the dialog is first shown.
void WxAnimation::StartPlaying(const Animation& model) {
    GtkWidget* widget = window_->GetHandle();
    gtk_widget_realize(widget);
    GdkWindow* native = window_->GTKGetDrawingWindow();
    if (!native || !gdk_window_ensure_native(native)) return;
    // The player's connection must find the window made on the toolkit's
    // own connection already there.
    GdkDisplay* display = gdk_window_get_display(native);
    gdk_display_sync(display);
    player_ = std::make_unique<X11ClipPlayer>(DisplayString(gdk_x11_display_get_xdisplay(display)),
                                              gdk_x11_window_get_xid(native), *clip_, model.FirstFrame(),
                                              model.LastFrame(), model.Repeat());
}

}  // namespace ui
