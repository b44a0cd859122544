#include "app/CardCleanDlg.h"
#include "dialogs/ProcessingDlg.h"

// The progress object is made by the first AUTO RUN and kept for the later
// ones; the sequence creates its window and adds the lines. Nothing runs
// while another run holds the drive.
void CCardCleanDlg::OnAutoRunButton() {
    const auto lock = TakeRunLock();
    if (!lock) return;
    if (!m_pProgressDlg) m_pProgressDlg = std::make_unique<CProcessingDlg>();
    RunAutoSequence();
}
