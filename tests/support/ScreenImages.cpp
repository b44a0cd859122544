/*
 * Reads and compares pictures held as four bytes to a pixel, of which the first three are looked
 * at and the fourth is ignored.
 */
#include "tests/support/ScreenImages.h"

namespace kovtest {

ui::Color PixelAt(const ui::Image& image, int x, int y) {
    const std::size_t at = image.PixelOffset(x, y);
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

double Difference(const ui::Image& a, const ui::Image& b) {
    // Pictures that differ in byte count, or are empty, count as wholly different; the division
    // below thus never meets zero pixels.
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++differing;
    return static_cast<double>(differing) / static_cast<double>(a.rgba.size() / 4);
}

int TextLines(const ui::Image& image, int darkBelow) {
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height; ++y) {
        bool dark = false;
        for (int x = 0; x < image.width && !dark; ++x) {
            const ui::Color c = PixelAt(image, x, y);
            dark = c.red + c.green + c.blue < darkBelow;
        }
        // A band is counted at its first dark row: rows dark, dark, light, dark give 2.
        if (dark && !inLine) ++lines;
        inLine = dark;
    }
    return lines;
}

}  // namespace kovtest
