#include "app/CardCleanApp.h"

#include "app/CardCleanDlg.h"

int CCardCleanApp::InitInstance(const std::vector<std::string>& arguments, kov::Platform& platform,
                                const kov::Settings& settings) {
    ParseCommandLine(arguments, m_cmdInfo);
    CCardCleanDlg dialog(platform, settings);
    dialog.m_pCmdInfo = &m_cmdInfo;
    dialog.DoModal();
    return dialog.ExitStatus();
}
