#pragma once

#include <string>
#include <vector>

#include "ui/Image.h"

namespace ui {

// The OK and Cancel buttons' ids, which are also the dialog results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

enum class ControlKind { PushButton, DefPushButton, CheckBox, Static, Edit, ListBox, Icon, Animation };

// Control styles, as the dialog templates give them.
enum Style : unsigned {
    kHidden = 1u << 0,
    kDisabled = 1u << 1,
    kSorted = 1u << 2,
    kMultipleSel = 1u << 3,
    kExtendedSel = 1u << 4,
    kNotify = 1u << 5,
    kVScroll = 1u << 6,
    kHScroll = 1u << 7,
    kDisableNoScroll = 1u << 8,
    kAutoHScroll = 1u << 9,
    kPassword = 1u << 10,
    kBorder = 1u << 11,
    kNoIntegralHeight = 1u << 12,
    kTransparent = 1u << 13,
};

// Dialog styles.
enum DialogStyle : unsigned {
    kSysMenu = 1u << 0,
    kModalFrame = 1u << 1,
    kAppWindow = 1u << 2,  // shown in the task bar
    kMinimizeBox = 1u << 3,
    kMaximizeBox = 1u << 4,
    kCaption = 1u << 5,
};

// Position and size in dialog units.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct ControlTemplate {
    int id = -1;  // -1: a static the code never addresses
    ControlKind kind = ControlKind::Static;
    std::string text;
    Rect rect;
    unsigned style = 0;
    const Image* image = nullptr;  // the picture of an icon control
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    int width = 0, height = 0;
    std::string fontFace;
    int fontPoints = 8;
    unsigned style = 0;
    std::vector<ControlTemplate> controls;
};

}  // namespace ui
