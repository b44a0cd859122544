#pragma once

#include "ui/Dialog.h"

// The modeless progress window of the interactive automatic run.
class CProcessingDlg : public ui::Dialog {
public:
    CProcessingDlg();

    ui::ListBox& m_listProgress;
    ui::Control& m_animate;
};
