#pragma once

#include <string>

#include "ui/Dialog.h"

// The logon box of the interactive mode: a user name and a password. When
// the operator presses OK, the two strings receive what was typed.
class CLogonDlg : public ui::Dialog {
public:
    CLogonDlg();
    void OnOK() override;

    ui::Edit& m_editPassword;
    ui::Edit& m_editUserName;
    std::string m_strUserName;
    std::string m_strPassword;
};
