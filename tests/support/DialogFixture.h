#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CardCleanDlg.h"
#include "tests/support/FaultyPlatform.h"
#include "tests/support/TempDrive.h"
#include "ui/headless/HeadlessRenderer.h"

namespace kovtest {

// A main dialog on a temporary drive C:, with a headless renderer and a
// platform that can inject faults and fixes the clock.
class DialogFixture : public ::testing::Test {
protected:
    DialogFixture();
    ~DialogFixture() override;

    // Runs the dialog modally with the given command line; returns its result.
    int Run(const std::vector<std::string>& arguments);
    // Initialises the dialog as an accepted interactive logon would leave it,
    // without running a modal loop, so a test can press its buttons.
    void OpenInteractive();

    // The activity log's lines with their 18-character time stamps removed.
    std::vector<std::string> LogLines() const;
    std::string Log() const;

    TempDrive drive;
    FaultyPlatform platform{drive.Platform()};
    ui::HeadlessRenderer renderer;
    CCardCleanCommandLineInfo cmdInfo;
    std::unique_ptr<CCardCleanDlg> dialog;
};

}  // namespace kovtest
