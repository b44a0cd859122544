#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/win32/Win32Renderer.h"
#include "ui/win32/testing/Win32Robot.h"
#include "tests/support/ScreenImages.h"

namespace kovtest {

// The one native renderer of the test process.
ui::Win32Renderer& NativeRenderer();

// The main dialog's window as the program makes it (template, icon, the
// About item of the system menu and what it opens), with the commands each
// test gives it: the program's own main dialog needs the platform, which
// these tests do without.
class MainWindowDlg : public ui::Dialog {
public:
    MainWindowDlg();
    bool OnInitDialog() override;
    void OnSysCommand(int command) override;
    void On(int id, std::function<void()> handler) { OnCommandId(id, std::move(handler)); }
};

// Native dialogs from their templates, shown under Wine on a virtual X
// display (or on Windows), with a robot to work them.
class NativeDialogsFixture : public ::testing::Test {
protected:
    using Step = ui::Win32Robot::Step;

    void SetUp() override { ASSERT_TRUE(robot.Ready()) << "no display: run the dialog tests under xvfb-run"; }

    // A step that presses a button of the dialog it runs in.
    Step Press(int controlId);
    // A step that presses a key.
    Step PressKey(ui::Win32Robot::Key key);
    // A step that saves a picture of the dialog it runs in.
    Step Screenshot(const std::string& name);
    // Saves a picture under screenshots/ and checks it was written.
    void SaveScreenshot(const ui::Image& image, const std::string& name);
    // Expects no failure of the robot.
    void ExpectNoFailures() { EXPECT_EQ(robot.Failures(), std::vector<std::string>{}); }

    ui::Win32Robot robot{NativeRenderer()};
};

// Smoothed text has rows of grey only: anything clearly off white counts.
constexpr int kTextDarkness = 600;

}  // namespace kovtest
