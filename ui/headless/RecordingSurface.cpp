/*
 * Turns drawing calls into text lines in a record owned by the caller, which must outlive the
 * surface. The selected pen and font are remembered only to be returned when they are replaced, as
 * a caller expects who wants to restore them.
 */
#include "ui/headless/RecordingSurface.h"

namespace ui {
namespace {

std::string ColorText(Color c) {
    return std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue);
}

}  // namespace

void RecordingSurface::Write(const std::string& line) { record_.push_back(area_ + ": " + line); }

Pen RecordingSurface::SelectPen(const Pen& pen) {
    // Only the colour is written, so a pen that differs in width alone gives the same line.
    Write("pen " + ColorText(pen.color));
    const Pen previous = pen_;
    pen_ = pen;
    return previous;
}

void RecordingSurface::MoveTo(int x, int y) {
    // Writes no line itself; the position shows in the record with the next LineTo.
    x_ = x;
    y_ = y;
}

void RecordingSurface::LineTo(int x, int y) {
    Write("line " + std::to_string(x_) + " " + std::to_string(y_) + " " + std::to_string(x) + " " + std::to_string(y));
    x_ = x;
    y_ = y;
}

Font RecordingSurface::SelectFont(const Font& font) {
    Write("font " + std::to_string(font.escapement) + " " + std::to_string(font.height) + " " +
          std::to_string(font.weight) + (font.italic ? " italic " : " ") + font.face);
    const Font previous = font_;
    font_ = font;
    return previous;
}

void RecordingSurface::SetBkColor(Color color) { Write("bk " + ColorText(color)); }

void RecordingSurface::SetTextColor(Color color) { Write("textcolor " + ColorText(color)); }

void RecordingSurface::TextOut(int x, int y, const std::string& text) {
    Write("text " + std::to_string(x) + " " + std::to_string(y) + " " + text);
}

}  // namespace ui
