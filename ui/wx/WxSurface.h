#pragma once

#include <wx/dc.h>

#include "ui/DrawingSurface.h"

namespace ui {

// A drawing surface on part of a toolkit drawing context: the origin moved
// to the area's top left corner and drawing clipped to the area. One surface
// at a time uses a context; it puts origin and clipping back when it goes.
class WxSurface : public DrawingSurface {
public:
    WxSurface(wxDC& dc, const wxRect& area);
    ~WxSurface() override;
    WxSurface(const WxSurface&) = delete;
    WxSurface& operator=(const WxSurface&) = delete;

    Pen SelectPen(const Pen& pen) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    Font SelectFont(const Font& font) override;
    void SetBkColor(Color color) override;
    void SetTextColor(Color color) override;
    void TextOut(int x, int y, const std::string& text) override;

private:
    wxDC& dc_;
    wxFont windowFont_;
    Pen pen_;
    Font font_;
    wxPoint position_;
};

}  // namespace ui
