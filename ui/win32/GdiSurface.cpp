/*
 * Carries out drawing calls on a GDI device context. The constructor saves the context's state and
 * sets a known start: black pen, the window's font, black text on opaque white. Selecting a pen or
 * font makes a GDI object, deletes the one it replaces and returns the previous model, so that a
 * caller can select it again later.
 */
#include "ui/win32/GdiSurface.h"

#include "ui/win32/WideText.h"

namespace ui {
namespace {

COLORREF ToColorRef(Color c) { return RGB(c.red, c.green, c.blue); }

}  // namespace

// The initialisers run in the order the members are declared, which matters because the later ones
// use dc_. If window is null, dc must belong to a window, since that window is asked for its font.
GdiSurface::GdiSurface(HWND window, HDC dc)
    : ownWindow_(window),
      dc_(window ? GetDC(window) : dc),
      savedState_(SaveDC(dc_)),
      windowFont_(reinterpret_cast<HFONT>(SendMessageW(window ? window : WindowFromDC(dc_), WM_GETFONT, 0, 0))) {
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    if (windowFont_) SelectObject(dc_, windowFont_);
    SetBkMode(dc_, OPAQUE);
    ::SetBkColor(dc_, RGB(255, 255, 255));
    ::SetTextColor(dc_, RGB(0, 0, 0));
}

GdiSurface::~GdiSurface() {
    // Restoring first takes the surface's own pen and font out of the context, as a GDI object
    // should not be deleted while it is selected.
    RestoreDC(dc_, savedState_);
    if (pen_) DeleteObject(pen_);
    if (font_) DeleteObject(font_);
    if (ownWindow_) ReleaseDC(ownWindow_, dc_);
}

Pen GdiSurface::SelectPen(const Pen& pen) {
    // A default Pen stands for the stock black pen, so selecting the model returned by the first
    // call brings back the starting pen.
    HPEN made = pen == Pen{} ? nullptr : CreatePen(PS_SOLID, pen.width, ToColorRef(pen.color));
    SelectObject(dc_, made ? static_cast<HGDIOBJ>(made) : GetStockObject(BLACK_PEN));
    if (pen_) DeleteObject(pen_);
    pen_ = made;
    const Pen previous = penModel_;
    penModel_ = pen;
    return previous;
}

void GdiSurface::MoveTo(int x, int y) { MoveToEx(dc_, x, y, nullptr); }

void GdiSurface::LineTo(int x, int y) { ::LineTo(dc_, x, y); }

Font GdiSurface::SelectFont(const Font& font) {
    HFONT made = nullptr;
    // A font with neither height nor face asks for nothing special and gets the window's own font,
    // or the stock GUI font if the window has none.
    if (font.height != 0 || !font.face.empty()) {
        made = CreateFontW(font.height, font.width, font.escapement, font.orientation, font.weight, font.italic,
                           font.underline, font.strikeOut, ANSI_CHARSET, OUT_STRING_PRECIS, CLIP_DEFAULT_PRECIS,
                           DRAFT_QUALITY, VARIABLE_PITCH, ToWide(font.face).c_str());
    }
    HGDIOBJ chosen = made ? made : windowFont_ ? windowFont_ : GetStockObject(DEFAULT_GUI_FONT);
    SelectObject(dc_, chosen);
    if (font_) DeleteObject(font_);
    font_ = made;
    const Font previous = fontModel_;
    fontModel_ = font;
    return previous;
}

void GdiSurface::SetBkColor(Color color) { ::SetBkColor(dc_, ToColorRef(color)); }

void GdiSurface::SetTextColor(Color color) { ::SetTextColor(dc_, ToColorRef(color)); }

void GdiSurface::TextOut(int x, int y, const std::string& text) {
    const std::wstring wide = ToWide(text);
    // The count is in UTF-16 units, so it comes from the converted text and not from the UTF-8
    // bytes.
    TextOutW(dc_, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

}  // namespace ui
