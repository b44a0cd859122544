#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CardCleanDlg.h"
#include "tests/support/FaultyPlatform.h"
#include "tests/support/TempDrive.h"
#include "ui/wx/WxRenderer.h"
#include "ui/wx/testing/WxRobot.h"

namespace kovtest {

// The one toolkit renderer of the test process.
ui::WxRenderer& GuiRenderer();

// A platform whose sleeps call back into the test, so that it can look at
// the windows while the dialog's thread waits inside a command.
class HookedPlatform : public FaultyPlatform {
public:
    using FaultyPlatform::FaultyPlatform;
    void OnSleep(std::function<void(int)> hook) { hook_ = std::move(hook); }
    void Sleep(int milliseconds) override {
        FaultyPlatform::Sleep(milliseconds);
        if (hook_) hook_(milliseconds);
    }

private:
    std::function<void(int)> hook_;
};

// The main dialog on a temporary drive C:, shown in real windows, with a
// robot to work them.
class GuiFixture : public ::testing::Test {
protected:
    GuiFixture();
    ~GuiFixture() override;

    void SetUp() override { ASSERT_TRUE(robot.Ready()) << "no display: run the dialog tests under xvfb-run"; }

    // A step that presses a button of the dialog it runs in.
    ui::WxRobot::Step Press(int controlId) {
        return [this, controlId](ui::Dialog& d) {
            robot.Click(d, controlId);
            return true;
        };
    }

    // Runs the dialog modally with the given command line.
    int Run(const std::vector<std::string>& arguments);
    // Steps that log on in the logon window with the first test password.
    void LogOnWhenAsked();
    // Saves a picture under build/screenshots/ and checks it was written.
    void SaveScreenshot(const ui::Image& image, const std::string& name);
    std::vector<std::string> LogLines() const;

    TempDrive drive;
    HookedPlatform platform{drive.Platform()};
    CCardCleanCommandLineInfo cmdInfo;
    std::unique_ptr<CCardCleanDlg> dialog;
    ui::WxRobot robot{GuiRenderer()};
};

}  // namespace kovtest
