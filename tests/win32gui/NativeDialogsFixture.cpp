/*
 * Supplies the main window and the robot steps that the native dialog tests share. Press, PressKey
 * and Screenshot do nothing when called: each returns a function that acts once the robot runs it
 * on the open dialog. These functions hold the fixture's this pointer, so they must not outlive
 * the test.
 */
#include "tests/win32gui/NativeDialogsFixture.h"

#include <filesystem>

#include "dialogs/AboutDlg.h"
#include "res/Resources.h"

namespace kovtest {

MainWindowDlg::MainWindowDlg() : ui::Dialog(res::MainDialogTemplate()) {}

bool MainWindowDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    AppendSystemMenuItem(0, "");
    AppendSystemMenuItem(res::IDM_ABOUTBOX, res::LoadResourceString(res::IDS_ABOUTBOX));
    SetIcon(res::LoadIconImage(res::IDR_MAINFRAME, true), true);
    SetIcon(res::LoadIconImage(res::IDR_MAINFRAME, false), false);
    return true;
}

void MainWindowDlg::OnSysCommand(int command) {
    // Windows uses the low four bits of a system command itself, so they are masked off first:
    // 0xF063 is compared as 0xF060.
    if ((command & 0xFFF0) == res::IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    }
}

NativeDialogsFixture::Step NativeDialogsFixture::Press(int controlId) {
    return [this, controlId](ui::Dialog& d) {
        robot.Click(d, controlId);
        return true;
    };
}

NativeDialogsFixture::Step NativeDialogsFixture::PressKey(ui::Win32Robot::Key key) {
    return [this, key](ui::Dialog&) {
        robot.Press(key);
        return true;
    };
}

NativeDialogsFixture::Step NativeDialogsFixture::Screenshot(const std::string& name) {
    return [this, name](ui::Dialog& d) {
        SaveScreenshot(robot.Capture(d), name);
        return true;
    };
}

void NativeDialogsFixture::SaveScreenshot(const ui::Image& image, const std::string& name) {
    std::filesystem::create_directories("screenshots");
    const std::string path = "screenshots/" + name + ".png";
    EXPECT_TRUE(ui::Win32Robot::SavePng(image, path)) << path;
}

}  // namespace kovtest
