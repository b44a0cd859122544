#pragma once

#include "ui/Animation.h"
#include "ui/Dialog.h"

// The modeless progress window of the interactive automatic run: a clip
// that plays on its own, the progress lines, a blue gradient background and
// a banner in a handwriting face.
class CProcessingDlg : public ui::Dialog {
public:
    CProcessingDlg();
    bool OnInitDialog() override;
    void OnPaint() override;
    // Horizontal lines from full blue at the top fading towards black.
    void DrawGradient(ui::DrawingSurface& dc, const ui::PixelRect& rect);

    ui::ListBox& m_listProgress;
    ui::Animation& m_animate;
};
