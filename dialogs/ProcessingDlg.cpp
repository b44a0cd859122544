#include "dialogs/ProcessingDlg.h"

#include "res/Resources.h"

CProcessingDlg::CProcessingDlg()
    : ui::Dialog(res::ProcessingDialogTemplate()),
      m_listProgress(List(res::IDC_PROGRESS_LIST)),
      m_animate(Item(res::IDC_ANIMATE)) {}
