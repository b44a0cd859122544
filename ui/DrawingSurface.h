#pragma once

#include <cstdint>
#include <string>

namespace ui {

struct Color {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

// A rectangle in pixels; right and bottom lie just outside it.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A solid pen. The default is the stock black pen.
struct Pen {
    Color color;
    int width = 1;
    friend bool operator==(const Pen&, const Pen&) = default;
};

// A font request; the toolkit picks its nearest face when the named one is
// missing. Escapement is the angle of the text line in tenths of a degree,
// counter-clockwise.
struct Font {
    int height = 0;  // pixels; 0 asks for the default size
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 400;  // 700 is bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string face;
    friend bool operator==(const Font&, const Font&) = default;
};

// Where a window draws: its client area, origin at the top left corner.
// Selecting a pen or font returns the one selected before, so a caller can
// put it back. Text is written on an opaque background.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    virtual Pen SelectPen(const Pen& pen) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // A line from the current position to (x, y), the end point left out.
    virtual void LineTo(int x, int y) = 0;
    virtual Font SelectFont(const Font& font) = 0;
    virtual void SetBkColor(Color color) = 0;
    virtual void SetTextColor(Color color) = 0;
    // The text's top left corner at (x, y), along the font's escapement.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
};

}  // namespace ui
