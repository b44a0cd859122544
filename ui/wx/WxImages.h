/*
 * Declares the conversions from the program's images to toolkit bitmaps and icons.
 */
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

#include "ui/Image.h"

namespace ui {

wxBitmap ToBitmap(const Image& image);
wxIcon ToIcon(const Image& image);

}  // namespace ui
