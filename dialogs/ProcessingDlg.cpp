#include "dialogs/ProcessingDlg.h"

#include <string>
#include <vector>

#include "res/Resources.h"

CProcessingDlg::CProcessingDlg()
    : ui::Dialog(res::ProcessingDialogTemplate()),
      m_listProgress(List(res::IDC_PROGRESS_LIST)),
      m_animate(dynamic_cast<ui::Animation&>(Item(res::IDC_ANIMATE))) {}

bool CProcessingDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    m_animate.Open(res::LoadClip(res::IDR_CLIP));
    m_animate.Play(0, ui::Animation::kLastFrame, ui::Animation::kRepeatForever);
    return true;
}

void CProcessingDlg::DrawGradient(ui::DrawingSurface& dc, const ui::PixelRect& rect) {
    std::vector<ui::Pen> pens;
    for (int i = 0; i < 64; ++i) pens.push_back(ui::Pen{{0, 0, static_cast<std::uint8_t>(255 - 4 * i)}, 1});

    const int height = rect.bottom - rect.top;
    const int width = rect.right - rect.left;
    for (int y = 0; y < height; ++y) {
        dc.SelectPen(pens[static_cast<std::size_t>(63 * y / height)]);
        dc.MoveTo(0, y);
        dc.LineTo(width, y);
    }
    dc.SelectPen(ui::Pen{});
}

// The framework has begun painting (the update region is validated) and
// ends it after this returns. The banner is written at nine angles, each
// time covered by the gradient again, so the list box ends covered until it
// repaints its own lines.
void CProcessingDlg::OnPaint() {
    DrawGradient(*GetDC(), GetClientRect());

    const std::string banner = "     PCI-DSS                    ";
    for (int escapement = 0; escapement <= 3600; escapement += 450) {
        ui::Font font;
        font.height = 80;
        font.escapement = escapement;
        font.orientation = 0;
        font.weight = 700;
        font.italic = true;
        font.face = "Lucida Handwriting";

        const auto dc = m_listProgress.GetDC();
        const ui::Font previous = dc->SelectFont(font);
        dc->SetBkColor(ui::Color{0, 0, 0});
        dc->SetTextColor(ui::Color{0, 0, 0});
        dc->TextOut(-88, 113, banner);
        dc->SetBkColor(ui::Color{0, 0, 175});
        dc->SetTextColor(ui::Color{255, 128, 0});
        dc->TextOut(-75, 125, banner);
        dc->SelectFont(previous);

        DrawGradient(*dc, m_listProgress.GetClientRect());
    }
}
