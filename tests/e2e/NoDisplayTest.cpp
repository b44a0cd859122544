#include <gtest/gtest.h>

#include "platform/HostPlatform.h"
#include "tests/support/ProgramFixture.h"

namespace {

// The program started where no X display can be reached; Wine makes no
// window there, as Windows in a session without a desktop.
class NoDisplayProgramTest : public kovtest::ProgramFixture {
protected:
    kovtest::ProgramResult Run(const std::vector<std::string>& args) {
        return ProgramFixture::Run(args, {{"DISPLAY", ":65000"}, {"WAYLAND_DISPLAY", ""}});
    }
};

TEST_F(NoDisplayProgramTest, InteractiveModeSaysSoAndEndsWithStatusTwo) {
    const auto result = Run({"-GUI"});
    EXPECT_EQ(result.exitStatus, 2);
    const char* said = kov::HostHasDriveLetters() ? "-GUI needs a desktop, and this is no desktop session"
                                                  : "-GUI needs a graphical display";
    EXPECT_NE(result.err.find(said), std::string::npos) << result.err;
    EXPECT_FALSE(drive.Exists("pos/KOV_PCI.LOG"));
}

TEST_F(NoDisplayProgramTest, HelpModePrintsTheHelpToStandardOutput) {
    const auto result = Run({"/?"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out.rfind("This utility can help you clean files", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("-AUTORUN Runs utility automaticly."), std::string::npos);
    EXPECT_EQ(result.err, "");
}

}  // namespace
