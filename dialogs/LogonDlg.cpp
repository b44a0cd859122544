/*
 * Binds the logon box's two edit controls and, on OK, copies their text out before ending the
 * dialog.
 */
#include "dialogs/LogonDlg.h"

#include "res/Resources.h"

CLogonDlg::CLogonDlg()
    : ui::Dialog(res::LogonDialogTemplate()),
      m_editPassword(Item(res::IDC_LOGON_PASSWORD)),
      m_editUserName(Item(res::IDC_LOGON_USER)) {}

void CLogonDlg::OnOK() {
    m_strUserName = m_editUserName.GetWindowText();
    m_strPassword = m_editPassword.GetWindowText();
    EndDialog(ui::IDOK);
}
