/*
 * Builds the main dialog for tests that work real windows and tears it down again. A test queues
 * its robot steps first and calls Run last, because Run blocks in DoModal until a step closes the
 * dialog.
 */
#include "tests/gui/GuiFixture.h"

#include <filesystem>

#include "res/Resources.h"
#include "tests/support/DialogFixture.h"
#include "ui/Renderer.h"

namespace kovtest {

GuiFixture::GuiFixture() {
    ui::SetApplicationTitle("KOV_PCI_UTIL");
    ui::SetRenderer(&GuiRenderer());
    drive.MakeFolder("pos");
    dialog = std::make_unique<CCardCleanDlg>(platform, drive.Settings());
    // The dialog keeps a pointer to the fixture's own cmdInfo, so it sees what Run parses into it
    // later.
    dialog->m_pCmdInfo = &cmdInfo;
}

GuiFixture::~GuiFixture() {
    // The dialog goes while its renderer is still set; swapping these two lines would destroy it
    // without one.
    dialog.reset();
    ui::SetRenderer(nullptr);
}

int GuiFixture::Run(const std::vector<std::string>& arguments) {
    ParseCommandLine(arguments, cmdInfo);
    return dialog->DoModal();
}

void GuiFixture::LogOnWhenAsked() {
    robot.WhenShown(res::IDD_LOGON, {
                                        [this](ui::Dialog& logon) {
                                            robot.Type(logon, res::IDC_LOGON_PASSWORD, "SECRET1");
                                            return true;
                                        },
                                        [this](ui::Dialog& logon) {
                                            robot.Click(logon, ui::IDOK);
                                            return true;
                                        },
                                    });
}

void GuiFixture::SaveScreenshot(const ui::Image& image, const std::string& name) {
    std::filesystem::create_directories(KOV_SCREENSHOT_DIR);
    const std::string path = std::string(KOV_SCREENSHOT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(ui::WxRobot::SavePng(image, path)) << path;
}

std::vector<std::string> GuiFixture::LogLines() const { return ActivityLogLines(drive); }

}  // namespace kovtest
