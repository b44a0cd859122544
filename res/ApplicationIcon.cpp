#include <algorithm>

#include "res/PixelPainter.h"
#include "res/Resources.h"

namespace res {
namespace {

// A payment card with a padlock in front of it, drawn on a grid of 32 so
// that both sizes keep their proportions.
ui::Image PaintIcon(int size) {
    ui::Image image;
    PixelPainter paint(image, size, size);
    const auto at = [size](int units) { return units * size / 32; };
    const ui::Color cardBlue{30, 80, 170}, stripe{20, 20, 40}, chip{230, 200, 90};
    const ui::Color lockGold{240, 170, 30}, lockDark{150, 90, 10}, white{255, 255, 255};

    paint.FillRoundRect(at(1), at(5), at(28), at(19), at(3), cardBlue);
    paint.FillRect(at(1), at(9), at(28), at(4), stripe);
    paint.FillRect(at(4), at(15), at(6), at(4), chip);
    paint.FillRect(at(4), at(20), at(12), std::max(1, at(1)), white);

    paint.FillCircle(at(23), at(18), at(6), lockDark);
    paint.FillCircle(at(23), at(18), at(4), cardBlue);
    paint.FillRoundRect(at(15), at(18), at(16), at(13), at(2), lockGold);
    paint.FillRect(at(22), at(22), std::max(1, at(2)), at(5), lockDark);
    return image;
}

}  // namespace

const ui::Image* LoadIconImage(int id, bool bigIcon) {
    static const ui::Image big = PaintIcon(32);
    static const ui::Image small = PaintIcon(16);
    if (id != IDR_MAINFRAME) return nullptr;
    return bigIcon ? &big : &small;
}

}  // namespace res
