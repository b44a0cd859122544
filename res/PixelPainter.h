#pragma once

#include "ui/DrawingSurface.h"
#include "ui/Image.h"

namespace res {

// Paints the pictures of the program's icon and clip into an image: filled
// shapes in opaque colours, clipped to the image.
class PixelPainter {
public:
    // Makes the image width x height, fully transparent.
    PixelPainter(ui::Image& image, int width, int height);

    void Fill(ui::Color color);
    void FillRect(int x, int y, int width, int height, ui::Color color);
    // A rectangle with corners rounded by radius.
    void FillRoundRect(int x, int y, int width, int height, int radius, ui::Color color);
    void FillCircle(int centreX, int centreY, int radius, ui::Color color);
    void FrameRect(int x, int y, int width, int height, ui::Color color);

private:
    void Put(int x, int y, ui::Color color);

    ui::Image& image_;
};

}  // namespace res
