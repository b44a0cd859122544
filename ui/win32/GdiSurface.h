#pragma once

#include "ui/DrawingSurface.h"
#include "ui/win32/WindowsApi.h"

namespace ui {

// A drawing surface on a window's device context: the paint context of a
// dialog, or a context of one control's client area that the surface gets
// and releases itself. Pens and fonts it makes are deleted when it goes;
// the context is left as it was found.
class GdiSurface : public DrawingSurface {
public:
    // window: the control whose own context to get, or null to draw on dc.
    GdiSurface(HWND window, HDC dc);
    ~GdiSurface() override;
    GdiSurface(const GdiSurface&) = delete;
    GdiSurface& operator=(const GdiSurface&) = delete;

    Pen SelectPen(const Pen& pen) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    Font SelectFont(const Font& font) override;
    void SetBkColor(Color color) override;
    void SetTextColor(Color color) override;
    void TextOut(int x, int y, const std::string& text) override;

private:
    HWND ownWindow_;
    HDC dc_;
    int savedState_;
    HFONT windowFont_;
    HPEN pen_ = nullptr;
    HFONT font_ = nullptr;
    Pen penModel_;
    Font fontModel_;
};

}  // namespace ui
