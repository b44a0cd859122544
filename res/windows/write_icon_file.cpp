// Writes the program's icon, as the dialogs draw it, to a Windows .ico file
// for the programs' resources: each size as a 32-bit bitmap with its alpha,
// and the 1-bit mask that older Windows versions draw instead.
//   write_icon_file OUTPUT.ico
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "res/Resources.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutWord(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutDword(Bytes& out, std::uint32_t value) {
    PutWord(out, static_cast<std::uint16_t>(value));
    PutWord(out, static_cast<std::uint16_t>(value >> 16));
}

// One picture of the icon: a BITMAPINFOHEADER whose height counts the colour
// rows and the mask rows, the pixels as blue, green, red, alpha from the
// bottom row up, then the mask (a set bit is transparent), rows padded to 4 bytes.
Bytes IconBitmap(const ui::Image& image) {
    Bytes out;
    PutDword(out, 40);
    PutDword(out, static_cast<std::uint32_t>(image.width));
    PutDword(out, static_cast<std::uint32_t>(image.height * 2));
    PutWord(out, 1);   // planes
    PutWord(out, 32);  // bits per pixel
    for (int field = 0; field < 6; ++field) PutDword(out, 0);  // no compression, sizes and palette unset
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* pixel = &image.rgba[image.PixelOffset(x, y)];
            out.insert(out.end(), {pixel[2], pixel[1], pixel[0], pixel[3]});
        }
    }
    const int maskRowBytes = (image.width + 31) / 32 * 4;
    for (int y = image.height - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(maskRowBytes), 0);
        for (int x = 0; x < image.width; ++x) {
            if (image.rgba[image.PixelOffset(x, y) + 3] == 0) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The icon file: its header, one directory entry a picture, the pictures.
Bytes IconFile(const std::vector<const ui::Image*>& images) {
    std::vector<Bytes> bitmaps;
    for (const ui::Image* image : images) bitmaps.push_back(IconBitmap(*image));
    Bytes out;
    PutWord(out, 0);  // reserved
    PutWord(out, 1);  // an icon, not a cursor
    PutWord(out, static_cast<std::uint16_t>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(images[i]->width));
        out.push_back(static_cast<std::uint8_t>(images[i]->height));
        out.push_back(0);  // no palette
        out.push_back(0);  // reserved
        PutWord(out, 1);   // planes
        PutWord(out, 32);  // bits per pixel
        PutDword(out, static_cast<std::uint32_t>(bitmaps[i].size()));
        PutDword(out, offset);
        offset += static_cast<std::uint32_t>(bitmaps[i].size());
    }
    for (const Bytes& bitmap : bitmaps) out.insert(out.end(), bitmap.begin(), bitmap.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_icon_file OUTPUT.ico\n");
        return 2;
    }
    const Bytes icon = IconFile({res::LoadIconImage(res::IDR_MAINFRAME, false), res::LoadIconImage(res::IDR_MAINFRAME, true)});
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "write_icon_file: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
