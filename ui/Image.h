#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui {

// A picture as rows of pixels, 4 bytes each: red, green, blue, alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Where the pixel at column x of row y starts in rgba.
    std::size_t PixelOffset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

// An animation clip: frames of one size shown one after another.
struct Clip {
    int width = 0;
    int height = 0;
    int microsecondsPerFrame = 0;
    std::vector<Image> frames;
};

}  // namespace ui
