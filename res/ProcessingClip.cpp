/*
 * Paints the animation of a card moving from a folder to a padlock. Every frame is drawn afresh
 * from the background up, differing only in the card's position, and the finished clip is kept for
 * later calls.
 */
#include "res/PixelPainter.h"
#include "res/Resources.h"

namespace res {
namespace {

constexpr int kFrames = 17;
constexpr int kWidth = 260;
constexpr int kHeight = 40;

const ui::Color kBackground{240, 244, 250};
const ui::Color kBorder{150, 160, 185};
const ui::Color kFolder{235, 190, 70};
const ui::Color kFolderDark{190, 140, 40};
const ui::Color kLock{240, 170, 30};
const ui::Color kLockDark{150, 90, 10};
const ui::Color kCard{40, 90, 180};
const ui::Color kStripe{20, 20, 40};
const ui::Color kDigit{255, 255, 255};
const ui::Color kMasked{255, 128, 0};

void PaintFolder(PixelPainter& paint) {
    paint.FillRect(8, 8, 13, 5, kFolderDark);
    // Covers the lower two rows of the tab, which joins the two.
    paint.FillRect(8, 11, 32, 22, kFolder);
    paint.FrameRect(8, 11, 32, 22, kFolderDark);
}

void PaintPadlock(PixelPainter& paint) {
    paint.FillCircle(236, 17, 9, kLockDark);
    // Hollows the dark disc into a ring 3 pixels thick; the body drawn next hides its lower part
    // and leaves the shackle.
    paint.FillCircle(236, 17, 6, kBackground);
    paint.FillRoundRect(222, 17, 29, 17, 3, kLock);
    paint.FillRect(235, 21, 3, 8, kLockDark);
}

// A card on its way from the folder to the padlock; past the middle of the
// strip its number shows masked.
void PaintCard(PixelPainter& paint, int x) {
    constexpr int y = 11;
    paint.FillRoundRect(x, y, 30, 19, 3, kCard);
    paint.FillRect(x, y + 4, 30, 3, kStripe);
    // Compares the card's centre with 130: frame 7 (x = 114) gives 129 and stays clear, frame 8 (x
    // = 124) gives 139 and is masked.
    const bool masked = x + 15 > kWidth / 2;
    for (int group = 0; group < 4; ++group) {
        const bool middle = group == 1 || group == 2;
        // Four groups of two blocks, 7 pixels apart, end 28 pixels into the 30 of the card.
        for (int digit = 0; digit < 2; ++digit)
            paint.FillRect(x + 2 + group * 7 + digit * 3, y + 11, 2, 3, masked && middle ? kMasked : kDigit);
    }
}

ui::Clip PaintClip() {
    ui::Clip clip;
    clip.width = kWidth;
    clip.height = kHeight;
    // A tenth of a second, so the 17 frames last 1.7 seconds.
    clip.microsecondsPerFrame = 100000;
    for (int frame = 0; frame < kFrames; ++frame) {
        ui::Image image;
        PixelPainter paint(image, kWidth, kHeight);
        paint.Fill(kBackground);
        paint.FrameRect(0, 0, kWidth, kHeight, kBorder);
        PaintFolder(paint);
        PaintCard(paint, 44 + frame * 10);
        // Painted after the card, which ends at x = 204 and so slides behind the padlock that
        // starts at 222.
        PaintPadlock(paint);
        clip.frames.push_back(std::move(image));
    }
    return clip;
}

}  // namespace

const ui::Clip* LoadClip(int id) {
    static const ui::Clip clip = PaintClip();
    return id == IDR_CLIP ? &clip : nullptr;
}

}  // namespace res
