#include <algorithm>

#include "app/CardCleanDlg.h"
#include "settings/PasswordHash.h"
#include "dialogs/LogonDlg.h"
#include "util/WipeSecret.h"

// One attempt: the typed password must match one of the two configured
// hashes, letters ignoring case; otherwise the dialog ends. Nothing about the
// logon goes to the activity log, and the typed text is wiped once checked.
void CCardCleanDlg::CheckLogon() {
    CLogonDlg logon;
    if (logon.DoModal() == ui::IDOK) {
        const auto& hashes = m_settings.logonPasswordHashes;
        const bool accepted = std::any_of(hashes.begin(), hashes.end(), [&](const std::string& hash) {
            return kov::PasswordMatches(logon.m_strPassword, hash);
        });
        kov::WipeSecret(logon.m_strPassword);
        if (accepted) return;
        MessageBox("Invalid Password", ui::MB_OK);
    }
    OnCancel();
}
