#pragma once

#include <cstdint>
#include <vector>

namespace ui {

// A picture as rows of pixels, 4 bytes each: red, green, blue, alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// An animation clip: frames of one size shown one after another.
struct Clip {
    int width = 0;
    int height = 0;
    int microsecondsPerFrame = 0;
    std::vector<Image> frames;
};

}  // namespace ui
