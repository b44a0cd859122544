#pragma once

#include "ui/DialogTemplate.h"
#include "ui/DrawingSurface.h"

namespace ui {

// Dialog units of a dialog font: a horizontal unit is a quarter of the
// font's average character width, a vertical unit an eighth of its height.
class DialogUnits {
public:
    DialogUnits(int baseX, int baseY) : baseX_(baseX), baseY_(baseY) {}
    // widthOfLetters is the width of "A".."Z" followed by "a".."z" in the
    // font; the average is rounded as the dialog manager does.
    static DialogUnits OfFont(int widthOfLetters, int charHeight);

    int BaseX() const { return baseX_; }
    int BaseY() const { return baseY_; }
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    // Position and size converted each on its own, as controls are placed.
    PixelRect ToPixels(const Rect& rect) const;

private:
    int baseX_;
    int baseY_;
};

// The 52 letters whose width gives the average character width.
inline constexpr const char* kDialogUnitLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace ui
