/*
 * Draws filled shapes into an image's RGBA bytes. The constructor sizes and clears the image, and
 * every shape ends in Put, the one place that clips and writes a pixel, so shapes may reach past
 * the edges.
 */
#include "res/PixelPainter.h"

#include <algorithm>
#include <cstddef>

namespace res {

PixelPainter::PixelPainter(ui::Image& image, int width, int height) : image_(image) {
    image_.width = width;
    image_.height = height;
    // Four bytes a pixel, all zero: alpha 0 makes each pixel transparent until something is
    // painted on it.
    image_.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

void PixelPainter::Put(int x, int y, ui::Color color) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    const std::size_t at = image_.PixelOffset(x, y);
    image_.rgba[at] = color.red;
    image_.rgba[at + 1] = color.green;
    image_.rgba[at + 2] = color.blue;
    // Paint replaces what was there, without blending, so later shapes cover earlier ones.
    image_.rgba[at + 3] = 255;
}

void PixelPainter::Fill(ui::Color color) { FillRect(0, 0, image_.width, image_.height, color); }

void PixelPainter::FillRect(int x, int y, int width, int height, ui::Color color) {
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column) Put(column, row, color);
}

void PixelPainter::FillRoundRect(int x, int y, int width, int height, int radius, ui::Color color) {
    // Keeps the corner squares from overlapping: a 10 x 4 rectangle gets a radius of 2 at most.
    radius = std::min({radius, width / 2, height / 2});
    // Twice the distance from a corner circle's centre to a pixel's centre,
    // along one axis; 0 outside the corner squares.
    const auto twiceInto = [radius](int at, int size) {
        // Doubling keeps the half-pixel centres in whole numbers: with radius 3, pixels 0, 1 and 2
        // give 5, 3 and 1.
        if (at < radius) return 2 * (radius - at) - 1;
        if (at >= size - radius) return 2 * (at - (size - radius)) + 1;
        return 0;
    };
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int dx = twiceInto(column, width);
            const int dy = twiceInto(row, height);
            // With radius 3 the limit is 36: the corner pixel gives 25 + 25 = 50 and is left out,
            // its neighbour 9 + 25 = 34 is painted.
            if (dx > 0 && dy > 0 && dx * dx + dy * dy > 4 * radius * radius) continue;
            Put(x + column, y + row, color);
        }
    }
}

void PixelPainter::FillCircle(int centreX, int centreY, int radius, ui::Color color) {
    // The centre is a pixel of its own, so the circle is 2 * radius + 1 pixels across.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius) Put(centreX + dx, centreY + dy, color);
}

void PixelPainter::FrameRect(int x, int y, int width, int height, ui::Color color) {
    FillRect(x, y, width, 1, color);
    FillRect(x, y + height - 1, width, 1, color);
    FillRect(x, y, 1, height, color);
    FillRect(x + width - 1, y, 1, height, color);
}

}  // namespace res
