#pragma once

#include "ui/Dialog.h"

// The About box: the version line and what the program processes.
class CAboutDlg : public ui::Dialog {
public:
    CAboutDlg();
    bool OnInitDialog() override;

    ui::Static& m_staticVersion;
    ui::Static& m_staticAbout;
};
