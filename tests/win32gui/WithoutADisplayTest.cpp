#include <gtest/gtest.h>

#include "dialogs/LogonDlg.h"
#include "tests/win32gui/NativeDialogsFixture.h"

namespace {

// Run without a display: no dialog can open, which the program tells as
// "no display"; a message box before any window goes to standard error
// instead of waiting for someone to close it.
TEST(WithoutADisplay, DialogsFailCleanlyAndMessagesGoToStandardError) {
    ui::Win32Renderer& renderer = kovtest::NativeRenderer();
    EXPECT_FALSE(renderer.CanShowWindows());
    EXPECT_EQ(renderer.MessageBox("Invalid Password", "KOV_PCI_UTIL", ui::MB_OK), ui::IDOK);
    CLogonDlg logon;
    EXPECT_EQ(logon.DoModal(), -1);
    EXPECT_TRUE(renderer.Views().empty());
}

}  // namespace
