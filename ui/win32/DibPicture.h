#pragma once

#include <cstdint>
#include <vector>

#include "ui/Image.h"
#include "ui/win32/WindowsApi.h"

namespace ui {

// A picture as a 32-bit top-down device-independent bitmap, ready for
// SetDIBitsToDevice.
struct DibPicture {
    explicit DibPicture(const Image& image);
    // Draws the picture with its top left corner at (x, y).
    void Draw(HDC dc, int x, int y) const;

    BITMAPINFO info{};
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, as GDI reads them
};

// An icon of the picture, its alpha channel as the mask; null on failure.
// The caller destroys it.
HICON MakeIcon(const Image& image);

}  // namespace ui
