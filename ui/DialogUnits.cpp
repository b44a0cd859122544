/*
 * Converts dialog units to pixels with rounding, from base units measured on a font.
 */
#include "ui/DialogUnits.h"

namespace ui {
namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogUnits DialogUnits::OfFont(int widthOfLetters, int charHeight) {
    // Dividing by 26 gives twice the average width of the 52 letters; adding 1 and halving rounds
    // it. A width of 338 gives 13, then 14 / 2 = 7.
    return DialogUnits((widthOfLetters / 26 + 1) / 2, charHeight);
}

int DialogUnits::ToPixelsX(int units) const { return MulDiv(units, baseX_, 4); }

int DialogUnits::ToPixelsY(int units) const { return MulDiv(units, baseY_, 8); }

PixelRect DialogUnits::ToPixels(const Rect& rect) const {
    const int left = ToPixelsX(rect.x);
    const int top = ToPixelsY(rect.y);
    return {left, top, left + ToPixelsX(rect.width), top + ToPixelsY(rect.height)};
}

}  // namespace ui
