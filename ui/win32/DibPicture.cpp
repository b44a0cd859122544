/*
 * Converts an image's bytes once, in the constructor, into a bitmap header and 32-bit pixels,
 * which Draw and MakeIcon then pass to GDI.
 */
#include "ui/win32/DibPicture.h"

#include <cstring>

namespace ui {

DibPicture::DibPicture(const Image& image) {
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    pixels.reserve(image.rgba.size() / 4);
    // The bytes 10 20 30 FF (red, green, blue, alpha) become 0xFF102030. The test on at + 3 drops
    // an incomplete pixel at the end.
    for (std::size_t at = 0; at + 3 < image.rgba.size(); at += 4)
        pixels.push_back(std::uint32_t{image.rgba[at + 3]} << 24 | std::uint32_t{image.rgba[at]} << 16 |
                         std::uint32_t{image.rgba[at + 1]} << 8 | image.rgba[at + 2]);
}

void DibPicture::Draw(HDC dc, int x, int y) const {
    const LONG width = info.bmiHeader.biWidth;
    // The header's height is negative to mark the top row as first; the call needs the plain
    // number of rows.
    const LONG height = -info.bmiHeader.biHeight;
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
}

HICON MakeIcon(const Image& image) {
    const DibPicture picture(image);
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP color = CreateDIBSection(screen, &picture.info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!color) return nullptr;
    // Relies on the image having four bytes for each of its width times height pixels, which is
    // the room the section has.
    std::memcpy(bits, picture.pixels.data(), picture.pixels.size() * sizeof(std::uint32_t));
    // With 32-bit colour the alpha channel decides; the mask lets every pixel through.
    const std::vector<BYTE> clear(static_cast<std::size_t>((image.width + 15) / 16 * 2 * image.height), 0);
    // Rows of a one-bit bitmap are padded to 16 bits: a width of 20 takes (20 + 15) / 16 * 2 = 4
    // bytes.
    HBITMAP mask = CreateBitmap(image.width, image.height, 1, 1, clear.data());
    ICONINFO icon{};
    icon.fIcon = TRUE;
    icon.hbmColor = color;
    icon.hbmMask = mask;
    HICON made = CreateIconIndirect(&icon);
    // The icon has its own copies of both bitmaps, so they are deleted whether or not it was made.
    DeleteObject(mask);
    DeleteObject(color);
    return made;
}

}  // namespace ui
