/*
 * Turns RGBA pixel images into toolkit bitmaps and icons. The icon is made by way of the bitmap,
 * so one copy loop serves both.
 */
#include "ui/wx/WxImages.h"

#include <wx/image.h>

namespace ui {

wxBitmap ToBitmap(const Image& image) {
    wxImage picture(image.width, image.height);
    // A new wxImage has no alpha channel, and SetAlpha needs one to write into.
    picture.InitAlpha();
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::size_t at = image.PixelOffset(x, y);
            picture.SetRGB(x, y, image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]);
            picture.SetAlpha(x, y, image.rgba[at + 3]);
        }
    }
    return wxBitmap(picture);
}

wxIcon ToIcon(const Image& image) {
    wxIcon icon;
    icon.CopyFromBitmap(ToBitmap(image));
    return icon;
}

}  // namespace ui
