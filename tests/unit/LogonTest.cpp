/*
 * Plays the operator at the logon dialog and checks what a run does with the password typed. Each
 * case queues a handler for the dialog, starts a run with -GUI, then compares the dialogs opened,
 * the messages shown and the log. A second test uses the dialog class alone.
 */
#include "dialogs/LogonDlg.h"
#include "res/Resources.h"
#include "tests/support/DialogFixture.h"

namespace {

struct LogonCase {
    const char* name;
    const char* userName;
    const char* password;  // null: the operator presses Cancel
    bool accepted;
};

class LogonTest : public kovtest::DialogFixture, public ::testing::WithParamInterface<LogonCase> {};

// The test settings accept "Secret1" and "Other2".
TEST_P(LogonTest, AcceptsAConfiguredPasswordIgnoringCaseAndLogsNothingOfIt) {
    const LogonCase& c = GetParam();
    // Queued before Run, since the dialog opens inside that call. The handler can hold c by
    // reference because the parameter outlives the test body.
    renderer.QueueModal(res::IDD_LOGON, [&c](ui::Dialog& logon) {
        if (!c.password) {
            logon.OnCommand(ui::IDCANCEL);
            return;
        }
        logon.Item(res::IDC_LOGON_USER).SetWindowText(c.userName);
        logon.Item(res::IDC_LOGON_PASSWORD).SetWindowText(c.password);
        logon.OnCommand(ui::IDOK);
    });

    // An accepted logon ends with IDCANCEL too, so this result can't tell the cases apart; the
    // list of dialogs run does.
    EXPECT_EQ(Run({"-GUI"}), ui::IDCANCEL);

    const std::vector<int> modals = c.accepted ? std::vector<int>{res::IDD_LOGON, res::IDD_CARDCLEAN_DIALOG}
                                               : std::vector<int>{res::IDD_LOGON};
    EXPECT_EQ(renderer.ModalsRun(), modals);
    // An empty password is not null, so it is refused with a message, while Cancel ends without
    // one.
    const bool refused = !c.accepted && c.password;
    ASSERT_EQ(renderer.Messages().size(), refused ? 1u : 0u);
    if (refused) {
        EXPECT_EQ(renderer.Messages()[0].text, "Invalid Password");
        EXPECT_EQ(renderer.Messages()[0].caption, "KOV_PCI_UTIL");
    }
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"================================================================",
                                                    "ToTal Archives Processed 0\tTotal Files Processed 0"}));
}

INSTANTIATE_TEST_SUITE_P(Passwords, LogonTest,
                         ::testing::Values(LogonCase{"FirstInOtherCase", "", "sECRET1", true},
                                           LogonCase{"SecondWithAUserName", "anyone", "OTHER2", true},
                                           LogonCase{"Empty", "", "", false},
                                           LogonCase{"Wrong", "admin", "Secret2", false},
                                           LogonCase{"Cancel", "", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// OnOK keeps the text as typed, capital included, so case is not folded at this step.
TEST(LogonDialogTest, OkHandsOverWhatWasTyped) {
    CLogonDlg logon;
    logon.m_editUserName.SetWindowText("clerk");
    logon.m_editPassword.SetWindowText("Secret1");
    logon.OnOK();
    EXPECT_EQ(logon.m_strUserName, "clerk");
    EXPECT_EQ(logon.m_strPassword, "Secret1");
}

}  // namespace
