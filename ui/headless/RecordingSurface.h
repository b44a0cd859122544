#pragma once

#include <string>
#include <vector>

#include "ui/DrawingSurface.h"

namespace ui {

// A surface that draws nothing and writes down what it was asked to do, one
// line per call ("pen 0 0 251", "line 0 5 260 5", "font 450 80 700 italic
// Lucida Handwriting", "bk 0 0 175", "text -88 113 ..."), each line led by
// the name of the area drawn on.
class RecordingSurface : public DrawingSurface {
public:
    RecordingSurface(std::string area, std::vector<std::string>& record) : area_(std::move(area)), record_(record) {}

    Pen SelectPen(const Pen& pen) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    Font SelectFont(const Font& font) override;
    void SetBkColor(Color color) override;
    void SetTextColor(Color color) override;
    void TextOut(int x, int y, const std::string& text) override;

private:
    void Write(const std::string& line);

    std::string area_;
    std::vector<std::string>& record_;
    Pen pen_;
    Font font_;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace ui
