#pragma once

#include "ui/DrawingSurface.h"
#include "ui/Image.h"

namespace kovtest {

ui::Color PixelAt(const ui::Image& image, int x, int y);
// The share of pixels that differ between two pictures of one size.
double Difference(const ui::Image& a, const ui::Image& b);
// Bands of rows holding text on a light ground, top to bottom: rows with a
// pixel whose red, green and blue add up to less than darkBelow.
int TextLines(const ui::Image& image, int darkBelow);

}  // namespace kovtest
