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

ui::Color PixelAt(const ui::Image& image, int x, int y) {
    const std::size_t at = image.PixelOffset(x, y);
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

double Difference(const ui::Image& a, const ui::Image& b) {
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++differing;
    return static_cast<double>(differing) / static_cast<double>(a.rgba.size() / 4);
}

int TextLines(const ui::Image& image) {
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height; ++y) {
        bool dark = false;
        for (int x = 0; x < image.width && !dark; ++x) {
            const ui::Color c = PixelAt(image, x, y);
            // Smoothed text has rows of grey only: anything clearly off white counts.
            dark = c.red + c.green + c.blue < 600;
        }
        if (dark && !inLine) ++lines;
        inLine = dark;
    }
    return lines;
}

}  // namespace kovtest
