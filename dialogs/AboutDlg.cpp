/*
 * Fills the About box: the constructor binds two controls of the dialog template, and
 * initialisation writes the version line and a fixed sentence into them.
 */
#include "dialogs/AboutDlg.h"

#include "res/BuildStamp.h"
#include "res/Resources.h"

CAboutDlg::CAboutDlg()
    : ui::Dialog(res::AboutDialogTemplate()),
      m_staticVersion(Item(res::IDC_ABOUT_VERSION)),
      m_staticAbout(Item(res::IDC_ABOUT_TEXT)) {}

bool CAboutDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    m_staticVersion.SetWindowText(VersionLine());
    m_staticAbout.SetWindowText("Currently only searches for and processes qu????????.que files.");
    return true;
}
