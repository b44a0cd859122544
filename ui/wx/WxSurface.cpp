/*
 * Lets code that selects pens and fonts and draws lines from a current position work on a wxDC.
 * Pen, font and position are remembered here, and selecting a pen or font returns the one before,
 * so a caller can put it back.
 */
#include "ui/wx/WxSurface.h"

#include <wx/font.h>
#include <wx/pen.h>

namespace ui {
namespace {

wxColour ToColour(Color c) { return wxColour(c.red, c.green, c.blue); }

}  // namespace

WxSurface::WxSurface(wxDC& dc, const wxRect& area) : dc_(dc), windowFont_(dc.GetFont()) {
    dc_.SetDeviceOrigin(area.x, area.y);
    // The clip is given in coordinates of the origin just moved, hence 0, 0.
    dc_.SetClippingRegion(0, 0, area.width, area.height);
    dc_.SetPen(*wxBLACK_PEN);
    dc_.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc_.SetTextBackground(*wxWHITE);
    dc_.SetTextForeground(*wxBLACK);
}

WxSurface::~WxSurface() {
    dc_.DestroyClippingRegion();
    dc_.SetDeviceOrigin(0, 0);
    dc_.SetFont(windowFont_);
}

Pen WxSurface::SelectPen(const Pen& pen) {
    dc_.SetPen(wxPen(ToColour(pen.color), pen.width, wxPENSTYLE_SOLID));
    const Pen previous = pen_;
    pen_ = pen;
    return previous;
}

void WxSurface::MoveTo(int x, int y) { position_ = wxPoint(x, y); }

void WxSurface::LineTo(int x, int y) {
    dc_.DrawLine(position_, wxPoint(x, y));
    position_ = wxPoint(x, y);
}

Font WxSurface::SelectFont(const Font& font) {
    // No height and no face stands for the font the context had when the surface was made.
    if (font.height == 0 && font.face.empty()) {
        dc_.SetFont(windowFont_);
    } else {
        wxFontInfo info(wxSize(font.width, font.height));
        info.FaceName(wxString::FromUTF8(font.face)).Italic(font.italic).Underlined(font.underline)
            .Strikethrough(font.strikeOut).Weight(font.weight);
        dc_.SetFont(wxFont(info));
    }
    const Font previous = font_;
    font_ = font;
    return previous;
}

void WxSurface::SetBkColor(Color color) { dc_.SetTextBackground(ToColour(color)); }

void WxSurface::SetTextColor(Color color) { dc_.SetTextForeground(ToColour(color)); }

void WxSurface::TextOut(int x, int y, const std::string& text) {
    const wxString line = wxString::FromUTF8(text);
    // Escapement counts tenths of a degree: 900 turns the text by 90.0 degrees, while 0 or a full
    // 3600 is drawn straight.
    if (font_.escapement % 3600 == 0) dc_.DrawText(line, x, y);
    else dc_.DrawRotatedText(line, x, y, font_.escapement / 10.0);
}

}  // namespace ui
